#include "engine/core/log_text.h"

namespace eng {
namespace {

void AppendEscaped(std::string& out, unsigned char c) {
  switch (c) {
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\\':
      out += "\\\\";
      return;
    default:
      break;
  }
  if (c < 0x20 || c == 0x7f) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0xf];
    return;
  }
  out += static_cast<char>(c);
}

}  // namespace

std::string LogSafe(std::string_view text, std::size_t limit) {
  const std::size_t kept = text.size() < limit ? text.size() : limit;
  std::string out;
  out.reserve(kept + 16);
  for (std::size_t i = 0; i < kept; ++i) AppendEscaped(out, static_cast<unsigned char>(text[i]));
  if (kept < text.size()) {
    out += "... (";
    out += std::to_string(text.size() - kept);
    out += " more bytes)";
  }
  return out;
}

std::string LogSafeUrl(std::string_view url, std::size_t limit) {
  const std::size_t scheme = url.find("://");
  if (scheme != std::string_view::npos) {
    const std::size_t authority = scheme + 3;
    const std::size_t end = url.find_first_of("/?#", authority);
    const std::string_view host = url.substr(
        authority, end == std::string_view::npos ? std::string_view::npos : end - authority);
    const std::size_t at = host.rfind('@');
    if (at != std::string_view::npos) {
      std::string stripped(url.substr(0, authority));
      stripped += "***";
      stripped += url.substr(authority + at);
      return LogSafe(stripped, limit);
    }
  }
  return LogSafe(url, limit);
}

}  // namespace eng
