#pragma once
// The one frame loop. The window, the headless run and the scenario runner all advance the game
// through it, so that the same input gives the same frames wherever the game runs (a session
// recorded in the window replays frame for frame headless). Each frame:
//   1. its input is written: the window's events, a script's steps, or nothing;
//   2. the scene runs one frame of exactly kFrameStep game seconds, in the order scene.h gives;
//   3. a new input snapshot starts for the next frame (Input::BeginFrame).
// Only the pace differs: the window holds each frame to its slot in wall time, the others run as
// fast as they go.

#include <cstdint>
#include <functional>

#include "engine/scene/scene.h"

namespace eng {

/// Seconds of game time per frame: 60 frames a second, whatever the machine. Changing it changes
/// how recorded scripts play back.
constexpr float kFrameStep = 1.0f / 60.0f;

class FrameLoop {
 public:
  /// Starts the first frame's input snapshot.
  explicit FrameLoop(Scene& scene);

  /// The scene the frames run (a restart of the game hands over its new scene).
  void SetScene(Scene& scene) { scene_ = &scene; }
  /// One frame: the scene steps by kFrameStep, then the next frame's input snapshot starts.
  /// Input for the frame is written before the call.
  void Step();
  /// Runs frames while `nextFrame`, which writes each frame's input, returns true. With
  /// `paced`, each frame waits for its slot in wall time, and a stall is not caught up: game
  /// time never jumps.
  void Run(const std::function<bool()>& nextFrame, bool paced);

  /// Frames run so far (set on from a saved count when a run resumes).
  int64_t frames() const { return frames_; }
  void SetFrames(int64_t frames) { frames_ = frames; }

 private:
  Scene* scene_;
  int64_t frames_ = 0;
};

}  // namespace eng
