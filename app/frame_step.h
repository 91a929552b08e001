#pragma once
// The game's step: every frame advances game time by exactly this much, in the window as well
// as headless, so that a recorded session replays frame for frame. Changing it changes how
// recorded scripts play back.

namespace app {

/// Seconds of game time per frame: 60 frames a second, whatever the machine.
constexpr float kFrameStep = 1.0f / 60.0f;

}  // namespace app
