#pragma once
// ScenarioRunner: plays a scenario script against a scene at the fixed game step. Input steps
// write the pending frame's input the way a platform backend does (through eng::Input); timed
// steps run frames; expectations are checked as they come and each failure is one line. At the
// end the runner takes the snapshot (app/snapshot.h).
//
// The caller prepares the run's surroundings (the settings store, the random seed, the screen
// size, a renderer if it wants pictures); the runner sets up the data the script asks for,
// loads its content and plays it.

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/scenario_script.h"
#include "engine/core/log.h"
#include "engine/platform/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace app {

/// What a restart or a kill asks of whoever owns the scene, the settings store and the process
/// (GameApp for the executable; tests bring their own).
struct RunnerHost {
  /// Ends the game as a closed window does (the scene torn down with its shutdown hooks, the
  /// settings store closed), starts it again on the same data folder and returns the new,
  /// empty scene. Unset: scripts that restart fail at that step.
  std::function<eng::Scene*()> restart;
  /// Drops the process without any shutdown work and goes on in a new one from state
  /// (ScenarioRunner::ResumeState). Returns only when that is impossible, with why set.
  std::function<void(const eng::Json& state, std::string& why)> kill;
  /// Whether the run should end now (a signal asked the process to stop); asked before every
  /// frame. Unset: never.
  std::function<bool()> stopRequested;
  /// The level in play, whose own units {"level": [x, y]} points are in; null while none is.
  /// Unset, or null: the level template the script instantiated itself, if it did.
  std::function<eng::Transform*()> levelInPlay;
};

class ScenarioRunner {
 public:
  /// Starts capturing the log. failures receives each failure line as it happens.
  ScenarioRunner(const ScenarioScript& script, eng::Scene& scene, std::ostream& failures,
                 RunnerHost host = {});
  ~ScenarioRunner();
  ScenarioRunner(const ScenarioRunner&) = delete;
  ScenarioRunner& operator=(const ScenarioRunner&) = delete;

  /// Presets the data, loads the content (scene: a resource path or .json file; empty: none,
  /// or the script's own), plays every step and takes the snapshot. Returns 0 when everything
  /// held, 1 when the content did not load, an expectation failed or the host asked to stop
  /// (the failure line "stopped by a signal at frame N"; the snapshot is still taken).
  int Run(const std::string& scene);

  /// Goes on from a kill in an earlier process: state is what ResumeState gave there. The run
  /// then starts at the restart after the kill, with the log, the failures and the frame
  /// count it had; the data is not set up again. False with why set for a state that does
  /// not fit this script.
  bool Resume(const eng::Json& state, std::string& why);
  /// What a new process needs to go on after the kill step at index step.
  eng::Json ResumeState(size_t step) const;

  /// The frame the next input goes into: frames run so far.
  int64_t pendingFrame() const { return loop_.frames(); }
  const std::vector<std::string>& failures() const { return failures_; }
  /// The final snapshot; null before Run finished.
  const eng::Json& snapshot() const { return snapshot_; }

 private:
  struct LoggedLine {
    int64_t frame;
    eng::LogLevel level;
    std::string text;
    bool matched = false;  // taken by an expectLog already
  };

  void Fail(const ScriptStep* step, const std::string& what);
  bool PresetData();
  bool LoadContent();
  void RunFrames(int64_t count);
  void Execute(const ScriptStep& step, size_t index);
  bool Resolve(const ScriptStep& step, eng::Vec2& pixels);
  void Press(const ScriptStep& step);
  void ExpectLog(const ScriptStep& step);
  void ExpectObject(const ScriptStep& step, const char* wanted);
  void ExpectKey(const ScriptStep& step);
  void Expect(const ScriptStep& step);
  void ExpectNoLog(const ScriptStep& step);
  void Restart(const ScriptStep& step);
  void Kill(const ScriptStep& step, size_t index);

  const ScenarioScript& script_;
  eng::Scene* scene_;
  /// Runs the frames and counts them, across restarts and a resumed kill.
  eng::FrameLoop loop_;
  RunnerHost host_;
  std::string scenePath_;
  /// Where the steps start: 0, or the restart after a kill when resumed.
  size_t firstStep_ = 0;
  bool resumed_ = false;
  bool freshAfterKill_ = false;  // the next restart is this process's own start
  std::ostream& failureOut_;
  std::vector<std::string> failures_;
  std::vector<LoggedLine> lines_;
  int sinkId_ = 0;
  /// The root of the level template the script instantiated ("level"); none for a scene.
  eng::Ref<eng::GameObject> ownLevel_;
  bool inputPending_ = false;
  bool stopped_ = false;  // the host asked to stop; no more frames run
  eng::Json snapshot_;
};

}  // namespace app
