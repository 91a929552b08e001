#pragma once
// Cuts a stream of bytes that arrives in pieces (a socket, a file read in chunks) into lines,
// keeping at most one unfinished line of at most maxLineBytes. Each byte is looked at once, so
// a sender that never writes a newline costs time in proportion to what it sends, and memory
// no more than the limit. A line longer than the limit is dropped whole, up to its newline.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

class LineSplitter {
 public:
  /// A complete line, without its newline.
  using OnLine = std::function<void(const std::string& line)>;
  /// Once per line that passed the limit, when it does.
  using OnOverlong = std::function<void()>;

  explicit LineSplitter(std::size_t maxLineBytes) : maxLineBytes_(maxLineBytes) {}

  /// Adds bytes: every line they complete goes to onLine, in order.
  void Feed(std::string_view bytes, const OnLine& onLine, const OnOverlong& onOverlong);
  /// The bytes after the last newline (empty while an overlong line is being dropped); the
  /// splitter starts afresh.
  std::string TakeRest();

 private:
  std::size_t maxLineBytes_;
  std::string pending_;
  bool dropping_ = false;
};

}  // namespace eng
