#pragma once
// What a Routine may co_await. Each wait lasts at least until the next frame: a routine never
// goes on in the frame (and never inside the call) that made it wait.

#include <functional>

namespace eng {

/// Seconds of game time (the scene's scaled clock). Goes on in the first frame at which at
/// least that much game time has passed.
struct WaitSeconds {
  float seconds = 0;  ///< seconds of scaled time
};

/// Seconds of frame time that ignore the clock's time scale.
struct WaitSecondsUnscaled {
  float seconds = 0;  ///< seconds of unscaled time
};

/// Goes on in the routine pass of the next frame.
struct NextFrame {};

/// Goes on at the end of the frame, after LateUpdate and rendering. Awaited during the end of
/// a frame, it waits for the end of the next one.
struct EndOfFrame {};

/// Goes on once condition() is true, checked in each frame's routine pass. A condition that
/// already holds when awaited does not wait at all.
struct WaitUntil {
  std::function<bool()> condition;
};

}  // namespace eng
