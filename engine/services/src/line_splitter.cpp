/*
 * Cuts a byte stream that arrives in pieces into lines: Feed keeps an unfinished line in pending_
 * until its end comes, and TakeRest hands over what is left when the stream ends.
 */
#include "engine/services/line_splitter.h"

#include <cstring>

namespace eng {

void LineSplitter::Feed(std::string_view bytes, const OnLine& onLine,
                        const OnOverlong& onOverlong) {
  while (!bytes.empty()) {
    const void* found = std::memchr(bytes.data(), '\n', bytes.size());
    const std::size_t end =
        found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data())
              : bytes.size();
    if (!dropping_) {
      // The limit covers the kept part too: 8 bytes kept and 3 more exceed a limit of 10.
      if (pending_.size() + end > maxLineBytes_) {
        dropping_ = true;
        pending_.clear();
        pending_.shrink_to_fit();
        if (onOverlong) onOverlong();
      } else {
        pending_.append(bytes.data(), end);
      }
    }
    if (!found) return;
    if (!dropping_ && onLine) onLine(pending_);
    pending_.clear();
    dropping_ = false;
    bytes.remove_prefix(end + 1);
  }
}

std::string LineSplitter::TakeRest() {
  std::string rest;
  rest.swap(pending_);
  dropping_ = false;
  return rest;
}

}  // namespace eng
