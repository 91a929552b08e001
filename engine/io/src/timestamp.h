#pragma once
// Local wall-clock time as text, for file names and log lines (never for game logic, which
// runs on the scene clock).

#include <string>

namespace eng {

/// The current local time through strftime's format ("%Y%m%d-%H%M%S").
std::string LocalTimestamp(const char* format);
/// "2026-12-22 19:08:48.123": local date and time to the millisecond.
std::string LocalTimestampWithMillis();

}  // namespace eng
