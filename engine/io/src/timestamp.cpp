/*
 * Formats the current local time through strftime, adding the milliseconds separately because
 * strftime has no field for them.
 */
#include "timestamp.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace eng {
namespace {

std::string Format(std::time_t seconds, const char* format) {
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[64];
  size_t length = std::strftime(text, sizeof text, format, &local);
  // A result that does not fit in text gives length 0, hence an empty string.
  return std::string(text, length);
}

}  // namespace

std::string LocalTimestamp(const char* format) {
  return Format(std::time(nullptr), format);
}

std::string LocalTimestampWithMillis() {
  // One reading supplies both parts, so they describe the same instant.
  auto now = std::chrono::system_clock::now();
  auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  char suffix[8];
  std::snprintf(suffix, sizeof suffix, ".%03d", static_cast<int>(millis));
  return Format(std::chrono::system_clock::to_time_t(now), "%Y-%m-%d %H:%M:%S") + suffix;
}

}  // namespace eng
