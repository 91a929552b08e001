#pragma once
// A scenario script: what to load, how the data folder starts, and the steps to play against
// the fixed-step clock (docs/scenarios.md is the format for people who write them). Parsing
// checks everything up front, so a broken script fails with one line before any frame runs.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/probe.h"
#include "engine/core/math.h"
#include "engine/prefab/field_codec.h"

namespace app {

/// A point on the screen: pixels from the bottom left, world units through the main camera, or
/// the level's own units, placed where the level in play stands (and is scaled) when the step
/// runs, so that a path through a level holds on every screen shape.
struct ScriptPoint {
  enum class Space { Pixels, World, Level };
  eng::Vec2 value{};  ///< in the units of space
  Space space = Space::Pixels;
};

struct ScriptStep {
  enum class Kind {
    Down,          ///< finger down at point (input of the pending frame)
    Move,          ///< finger to point; over frames frames when frames > 0
    Up,            ///< finger up, at point when hasPoint
    Scroll,        ///< wheel notches (point.value) at the pointer (input of the pending frame)
    Back,          ///< the back button (Escape on the desktop) pressed (input of the pending frame)
    Wait,          ///< run frames frames
    UntilFrame,    ///< run frames until frame number frames is the pending one
    Press,         ///< click the button at path through the interface (two frames)
    ExpectLog,     ///< a log line containing text, within frames frames
    ExpectShown,   ///< the object at path is active in the hierarchy
    ExpectHidden,  ///< the object at path exists and is not active in the hierarchy
    ExpectKey,     ///< the stored key text holds value
    Expect,        ///< probe satisfies comparison, now or within frames frames
    ExpectNoLog,   ///< no log line containing text since the start, or during frames frames
    Restart,       ///< the game quits as a closed window does and starts again on its data
    Kill,          ///< the game ends abruptly, with no shutdown work; a restart follows
  };

  Kind kind = Kind::Wait;
  /// Runs frames until this frame number is the pending one before the step; none: at once.
  std::optional<int64_t> atFrame;
  ScriptPoint point;
  bool hasPoint = false;
  /// Frames the step takes (Move, Wait, ExpectLog, Expect, ExpectNoLog) or the frame number
  /// (UntilFrame).
  int64_t frames = 0;
  /// The object path (Press, ExpectShown, ExpectHidden).
  std::string path;
  /// The log text (ExpectLog) or the stored key (ExpectKey).
  std::string text;
  /// The expected stored value (ExpectKey); null: the key is absent.
  eng::Json value;
  /// What an Expect step reads and how it compares it.
  Probe probe;
  Comparison comparison;
  /// ExpectNoLog: the lines since the script started, rather than the next frames.
  bool sinceStart = false;
  /// How the step was written, for failure lines: "steps[3] (expectLog)".
  std::string label;
};

struct ScenarioScript {
  /// Where the script came from, for every line about it.
  std::string file;
  /// The scene to load (a resource path or a .json file); empty: none, or the level.
  std::string scene;
  /// A level template to instantiate as a root instead of a scene; empty: none.
  std::string level;
  std::optional<uint64_t> seed;
  /// Pixels; none: the command line's --width and --height.
  std::optional<int> screenWidth;
  std::optional<int> screenHeight;
  /// Start from an empty settings store (the default).
  bool fresh = true;
  /// Stored keys written before the scene loads (numbers, strings; booleans as 1 or 0).
  eng::Json presetKeys = eng::Json::object();
  /// Error lines in the log are failures unless this is set.
  bool allowErrors = false;
  /// Keys and object paths the final snapshot reports.
  std::vector<std::string> snapshotKeys;
  std::vector<std::string> snapshotObjects;
  std::vector<std::string> snapshotTransforms;
  std::vector<ScriptStep> steps;
};

/// Frames of the fixed game step in a number of seconds, rounded to the nearest frame.
int64_t FramesFor(double seconds);

/// Parses a script's text; false with error set to one line naming file and the step.
bool ParseScenarioScript(const std::string& text, const std::string& file, ScenarioScript& out,
                         std::string& error);
/// Reads and parses a script file.
bool LoadScenarioScript(const std::string& file, ScenarioScript& out, std::string& error);

}  // namespace app
