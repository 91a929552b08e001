#pragma once
// One run of the game: opens the folders, the log file and the settings store, seeds the
// random source, builds the scene and runs its frames. The executable's main only parses the
// command line and hands over; tests drive this class directly.

#include <cstdint>
#include <memory>

#include "app/app_options.h"
#include "engine/io/log_file.h"
#include "engine/scene/scene.h"

namespace app {

/// Seconds of one headless frame: 60 frames a second, whatever the machine.
constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

class GameApp {
 public:
  explicit GameApp(AppOptions options);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  /// Loads the scene asked for, then runs frames until the frame count is reached or a stop is
  /// requested. Returns the exit code: 1 when the scene could not be loaded (one error line
  /// says why), 0 otherwise.
  int Run();
  /// Ends the loop after the current frame; safe from a signal handler.
  static void RequestStop();

  eng::Scene& scene() { return *scene_; }
  /// Frames run so far.
  int64_t frames() const { return frames_; }

 private:
  bool LoadStartScene();

  AppOptions options_;
  std::unique_ptr<eng::LogFile> logFile_;
  std::unique_ptr<eng::Scene> scene_;
  int64_t frames_ = 0;
};

}  // namespace app
