/*
 * Holds one line of UTF-8 text with a caret and applies typing and editing keys to it. Text enters
 * only through Insert, which cleans it first, so text_ stays valid UTF-8 without control
 * characters. The caret is a byte offset that stays on a character boundary; every move goes
 * through steps that skip continuation bytes. The limit, in contrast, counts characters.
 */
#include "engine/ui/line_editor.h"

#include <algorithm>
#include <cstdint>

namespace eng {
namespace {

bool Continuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 character at text[at] and its code point, or 0 when the bytes
// there are not one (a stray continuation byte, a sequence cut short, an overlong form, a
// surrogate, a value past U+10FFFF).
size_t CharacterAt(const std::string& text, size_t at, uint32_t& code) {
  const auto lead = static_cast<unsigned char>(text[at]);
  size_t size = 0;
  // The smallest code point that needs this many bytes; a lower result is an overlong form.
  uint32_t min = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    size = 2;
    code = lead & 0x1F;
    min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    size = 3;
    code = lead & 0x0F;
    min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    size = 4;
    code = lead & 0x07;
    min = 0x10000;
  } else {
    return 0;
  }
  if (at + size > text.size()) return 0;
  for (size_t i = 1; i < size; ++i) {
    const auto c = static_cast<unsigned char>(text[at + i]);
    if (!Continuation(c)) return 0;
    // Each following byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    code = (code << 6) | (c & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return size;
}

// Covers line breaks and tabs as well, which is what keeps the text on one line.
bool Control(uint32_t code) {
  return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

}  // namespace

size_t Utf8Length(const std::string& utf8) {
  size_t n = 0;
  for (char c : utf8) n += Continuation(static_cast<unsigned char>(c)) ? 0 : 1;
  return n;
}

std::string CleanTypedText(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    uint32_t code = 0;
    const size_t size = CharacterAt(utf8, at, code);
    if (size == 0) {
      ++at;  // a byte that starts no character is dropped alone
      continue;
    }
    if (!Control(code)) out.append(utf8, at, size);
    at += size;
  }
  return out;
}

// Emptied first so that the new text has the whole limit to itself; the caret ends up behind it.
void LineEditor::SetText(const std::string& utf8) {
  text_.clear();
  caret_ = 0;
  Insert(utf8);
}

bool LineEditor::Insert(const std::string& utf8) {
  std::string typed = CleanTypedText(utf8);
  if (limit_ > 0) {
    // A text already at or over the limit leaves no room; the bare unsigned subtraction would wrap
    // to a huge number. A limit of 0 means none.
    const size_t room = limit_ > length() ? limit_ - length() : 0;
    // Cut after the last whole character that fits.
    size_t chars = 0, cut = 0;
    while (cut < typed.size() && chars < room) {
      ++cut;
      while (cut < typed.size() && Continuation(static_cast<unsigned char>(typed[cut]))) ++cut;
      ++chars;
    }
    typed.resize(cut);
  }
  if (typed.empty()) return false;
  text_.insert(caret_, typed);
  caret_ += typed.size();
  return true;
}

// An offset past the end becomes the end, and one inside a character moves back to its first byte.
void LineEditor::SetCaret(size_t at) {
  at = std::min(at, text_.size());
  while (at > 0 && at < text_.size() && Continuation(static_cast<unsigned char>(text_[at]))) --at;
  caret_ = at;
}

size_t LineEditor::Previous(size_t at) const {
  if (at == 0) return 0;
  --at;
  while (at > 0 && Continuation(static_cast<unsigned char>(text_[at]))) --at;
  return at;
}

size_t LineEditor::Next(size_t at) const {
  if (at >= text_.size()) return text_.size();
  ++at;
  while (at < text_.size() && Continuation(static_cast<unsigned char>(text_[at]))) ++at;
  return at;
}

// Tells whether the text or the caret changed, so Backspace at the start or Right at the end gives
// false. Previous and Next stop at the ends, which makes those erases empty.
bool LineEditor::Apply(EditKey key) {
  const std::string before = text_;
  const size_t was = caret_;
  switch (key) {
    case EditKey::Backspace: {
      const size_t from = Previous(caret_);
      text_.erase(from, caret_ - from);
      caret_ = from;
      break;
    }
    case EditKey::Delete:
      text_.erase(caret_, Next(caret_) - caret_);
      break;
    case EditKey::Left:
      caret_ = Previous(caret_);
      break;
    case EditKey::Right:
      caret_ = Next(caret_);
      break;
    case EditKey::Home:
      caret_ = 0;
      break;
    case EditKey::End:
      caret_ = text_.size();
      break;
    // These edit nothing here; what they mean is left to the caller.
    case EditKey::Enter:
    case EditKey::Escape:
      return false;
  }
  return caret_ != was || text_ != before;
}

}  // namespace eng
