#include "engine/core/replay_timing.h"

#include <atomic>

namespace eng {
namespace {

std::atomic<bool> replayTiming{false};

// Where a replayed run's calendar starts: any instant serves, as long as every run has the same.
constexpr std::chrono::seconds kReplayCalendarStart{1767225600};  // 2026-01-01 00:00:00 UTC

}  // namespace

void SetReplayTiming(bool on) {
  replayTiming = on;
}

bool ReplayTiming() {
  return replayTiming;
}

double ServiceSeconds(double gameSeconds) {
  if (ReplayTiming()) return gameSeconds;
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::chrono::system_clock::time_point ServiceCalendar(double serviceSeconds) {
  if (!ReplayTiming()) return std::chrono::system_clock::now();
  return std::chrono::system_clock::time_point(kReplayCalendarStart) +
         std::chrono::duration_cast<std::chrono::system_clock::duration>(
             std::chrono::duration<double>(serviceSeconds));
}

}  // namespace eng
