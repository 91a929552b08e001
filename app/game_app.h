#pragma once
// One run of the game: takes the data folder for itself (a second copy on it quits), opens the
// log file and the settings store, seeds the random source, builds the scene and runs its
// frames, in one of four ways:
//   - the desktop window (the default), optionally recording the player's input as a script;
//   - headless, frames back to back;
//   - headless with --screenshot, writing the last frame to a PNG;
//   - headless with --script, playing a scenario and printing its log and snapshot.
// All four run their frames through the one frame loop (engine/platform/frame_loop.h), so a
// recorded window session replays headless frame for frame. The executable's main only parses the
// command line and hands over; tests drive this class directly.

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/app_options.h"
#include "app/scenario_script.h"
#include "engine/io/folder_lock.h"
#include "engine/io/log_file.h"
#include "engine/io/temp_folder.h"
#include "engine/platform/sdl/headless_renderer.h"
#include "engine/prefab/field_codec.h"
#include "engine/scene/scene.h"

namespace app {

class ScenarioRunner;

/// The default scenario seed, so that scripts without one still replay the same way.
constexpr uint64_t kScenarioSeed = 1;

class GameApp {
 public:
  /// Script runs print their log and snapshot to out and their failures to failures. A run that
  /// does not own its process (more scripts follow it in the same one) cannot replace it, so a
  /// script's kill step fails there.
  explicit GameApp(AppOptions options, std::ostream* out = nullptr,
                   std::ostream* failures = nullptr, bool ownsProcess = true);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  /// Loads the scene asked for, then runs frames until the frame count is reached, the script
  /// ends, the window closes or a stop is requested. Returns the exit code: 0 when all went
  /// well; 1 when another copy of the game runs on the data folder, the scene could not be
  /// loaded, the window could not open, the screenshot could not be written or a scenario
  /// expectation failed (one line each says why); 2 when the script itself cannot be read.
  int Run();
  /// Ends the loop after the current frame; safe from a signal handler.
  static void RequestStop();
  /// Whether a stop was asked for since the last GameApp was made.
  static bool StopRequested();

  eng::Scene& scene() { return *scene_; }
  /// Frames run so far.
  int64_t frames() const { return frames_; }

 private:
  bool LoadStartScene();
  bool ShouldContinue(int64_t frames) const;
  int RunWindow();
  int RunHeadless();
  int RunScript();
  /// A script's restart: the scene and the store closed as a quit closes them, then opened
  /// again on the same data folder.
  eng::Scene* RestartScene();
  /// A script's kill: this process is replaced by a new one that goes on with the script.
  void KillAndResume(const eng::Json& state, std::string& why);
  bool ReadResumeState();
  /// Makes the script's renderer draw the scene: every frame for a screenshot, otherwise only
  /// the pictures the game asks for (the share picture).
  void AttachScriptRenderer();

  AppOptions options_;
  std::ostream& out_;
  std::ostream& failures_;
  bool ownsProcess_;
  // Script runs without --data-dir keep their settings here, away from the player's.
  std::unique_ptr<eng::TempFolder> scratchData_;
  std::optional<ScenarioScript> script_;
  std::string scriptError_;
  uint64_t seed_ = 0;
  // Held for the whole run, restarts included; a second copy on the folder quits at once.
  std::unique_ptr<eng::FolderLock> folderLock_;
  std::unique_ptr<eng::LogFile> logFile_;
  std::unique_ptr<eng::Scene> scene_;
  // Draws script runs that want a screenshot; it draws each scene a restart makes.
  std::unique_ptr<eng::HeadlessRenderer> scriptRenderer_;
  // After a kill: where the script goes on, and the scratch data folder this run now owns.
  eng::Json resumeState_;
  std::string removeDataAtEnd_;
  eng::Json snapshot_;  // the script's final snapshot
  int printSink_ = 0;
  const ScenarioRunner* runner_ = nullptr;  // the script being played, for the frame numbers
  int64_t frames_ = 0;
};

}  // namespace app
