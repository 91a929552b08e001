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
#include <ostream>
#include <string>
#include <vector>

#include "app/scenario_script.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"

namespace app {

class ScenarioRunner {
 public:
  /// Starts capturing the log. failures receives each failure line as it happens.
  ScenarioRunner(const ScenarioScript& script, eng::Scene& scene, std::ostream& failures);
  ~ScenarioRunner();
  ScenarioRunner(const ScenarioRunner&) = delete;
  ScenarioRunner& operator=(const ScenarioRunner&) = delete;

  /// Presets the data, loads the content (scene: a resource path or .json file; empty: none,
  /// or the script's own), plays every step and takes the snapshot. Returns 0 when everything
  /// held, 1 when the content did not load or an expectation failed.
  int Run(const std::string& scene);

  /// The frame the next input goes into: frames run so far.
  int64_t pendingFrame() const { return frame_; }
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
  void RunFrames(int64_t count);
  void Execute(const ScriptStep& step);
  bool Resolve(const ScriptStep& step, eng::Vec2& pixels);
  void Press(const ScriptStep& step);
  void ExpectLog(const ScriptStep& step);
  void ExpectObject(const ScriptStep& step, const char* wanted);
  void ExpectKey(const ScriptStep& step);

  const ScenarioScript& script_;
  eng::Scene& scene_;
  std::ostream& failureOut_;
  std::vector<std::string> failures_;
  std::vector<LoggedLine> lines_;
  int sinkId_ = 0;
  int64_t frame_ = 0;
  bool inputPending_ = false;
  eng::Json snapshot_;
};

}  // namespace app
