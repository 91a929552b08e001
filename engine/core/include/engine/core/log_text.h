#pragma once
// Text that comes from outside the game (a server's answer, a push message, a downloaded
// document) goes into a log line only through these. The log is one entry a line with its level
// in front, so a newline in remote text could forge a line of its own ("...\n[error] ..."), a NUL
// would cut the line short in C-string sinks, and a huge value would become a huge line.

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

/// The most characters of outside text that one log line quotes.
inline constexpr std::size_t kLogTextLimit = 200;

/// text with every control character written as an escape (\n, \r, \t, \\, \xNN) and cut to
/// at most limit characters of the original, saying how many bytes were left out.
std::string LogSafe(std::string_view text, std::size_t limit = kLogTextLimit);

/// An address made safe as LogSafe does, with any user name and password dropped from its
/// authority ("https://user:secret@host/a" gives "https://***@host/a").
std::string LogSafeUrl(std::string_view url, std::size_t limit = kLogTextLimit);

}  // namespace eng
