#pragma once
// LineEditor: a line of text being typed, and the caret in it. The text is UTF-8 and the caret
// always stands between two whole characters (code points): moving it, deleting and inserting
// step over a character's bytes together, so a character is never cut in half. Typed text is
// cleaned as it comes in (bytes that are not UTF-8, line breaks, tabs and other control
// characters are dropped) and cut at the limit, a whole character at a time.

#include <cstddef>
#include <string>

#include "engine/platform/input.h"

namespace eng {

/// The characters (code points) of UTF-8 text; a stray byte counts as one.
size_t Utf8Length(const std::string& utf8);
/// The text with what a one-line field cannot hold taken out: bytes that do not form a valid
/// UTF-8 character, and control characters (line breaks and tabs among them).
std::string CleanTypedText(const std::string& utf8);

class LineEditor {
 public:
  /// limit: the most characters the line holds; 0 for no limit.
  explicit LineEditor(size_t limit = 0) : limit_(limit) {}

  const std::string& text() const { return text_; }
  /// Bytes before the caret.
  size_t caret() const { return caret_; }
  /// Characters in the line.
  size_t length() const { return Utf8Length(text_); }
  size_t limit() const { return limit_; }

  /// Replaces the line (cleaned and cut at the limit); the caret goes to its end.
  void SetText(const std::string& utf8);
  /// Types text at the caret, cleaned and cut to what the limit leaves room for; the caret
  /// follows it. False when nothing went in.
  bool Insert(const std::string& utf8);
  /// Puts the caret before the character that holds byte at (at the end past it).
  void SetCaret(size_t at);
  /// Backspace, Delete, Left, Right, Home and End. False when the line and caret stay as they
  /// were (Enter and Escape are the field's, never the line's).
  bool Apply(EditKey key);

 private:
  size_t Previous(size_t at) const;
  size_t Next(size_t at) const;

  std::string text_;
  size_t caret_ = 0;
  size_t limit_ = 0;
};

}  // namespace eng
