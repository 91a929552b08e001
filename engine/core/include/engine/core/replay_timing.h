#pragma once
// Scripted and headless runs replay to the byte: the same content, script and seed give the same
// frames and the same log, however loaded the machine is. What reaches the game from another
// thread or from a clock is then tied to frames instead of to the machine's pace:
//   - an answer of a worker thread comes on the drain it was due in when it was asked for, and
//     that drain waits for it (MainThreadQueue);
//   - the services count their retries, time-outs and throttles in game seconds;
//   - a video's frame waits for the picture that is due instead of skipping it.
// The window keeps the real pace of a phone: answers as soon as they come, timers on the wall
// clock. The program sets the switch once, at start; it is off until then.

#include <chrono>

namespace eng {

void SetReplayTiming(bool on);
bool ReplayTiming();

/// The seconds the services count their timers in: gameSeconds (the scene's unscaled time)
/// under replay timing, otherwise the monotonic wall clock.
double ServiceSeconds(double gameSeconds);

/// The calendar time the services read at serviceSeconds (a ServiceSeconds value): the system
/// clock, or under replay timing a fixed instant (2026-01-01 00:00:00 UTC) plus serviceSeconds.
std::chrono::system_clock::time_point ServiceCalendar(double serviceSeconds);

}  // namespace eng
