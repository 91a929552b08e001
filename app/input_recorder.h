#pragma once
// InputRecorder: writes what the player did in a desktop session as a scenario script. Each
// frame, after the window wrote its input snapshot, Observe reads the snapshot back through
// eng::Input and keeps the changes as frame-stamped steps; replayed headless, the steps give
// the game the same snapshot in the same frame (docs/scenarios.md, "Recorded sessions").

#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/prefab/field_codec.h"

namespace app {

/// What a recorded script says about how the session started.
struct RecordingDef {
  std::string scene;  ///< the scene the session ran
  uint64_t seed = 0;  ///< the session's random seed
  int width = 1080;   ///< pixels of the game screen the input is in
  int height = 1920;  ///< pixels
};

class InputRecorder {
 public:
  explicit InputRecorder(RecordingDef def) : def_(std::move(def)) {}

  /// Keeps the changes of the snapshot that frame number frame is about to run with.
  void Observe(int64_t frame);
  /// The session as a script that runs frames frames in all.
  eng::Json Script(int64_t frames) const;
  /// The script as text: one step per line, so that recordings diff well.
  std::string ScriptText(int64_t frames) const;
  /// Writes ScriptText to file; false with error set when it cannot.
  bool Write(const std::string& file, int64_t frames, std::string& error) const;

 private:
  void Add(int64_t frame, const char* kind, eng::Vec2 position);

  RecordingDef def_;
  eng::Json steps_ = eng::Json::array();
  eng::Vec2 position_{};
};

}  // namespace app
