#pragma once
// The command line of the tinderloft executable, parsed into one struct so that the run loop
// and the tests see the same thing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
  /// No window: frames run back to back with a fixed frame time.
  bool headless = false;
  /// Stop after this many frames; none: run until stopped.
  std::optional<int64_t> frames;
  /// The persistent folder (the temporary one inside it); empty: the XDG folders.
  std::string dataDir;
  /// The random seed; none: taken from the clock (and logged, so the run can be replayed).
  std::optional<uint64_t> seed;
  /// The scene to load and run: a .json file, or a resource path ("Main"); empty: none.
  std::string scene = "Main";
  /// A scenario script to play headless (docs/scenarios.md); empty: none.
  std::string script;
  /// Scripts given after the first --script, played in the same process one after another,
  /// each as if it were played alone (app/script_batch.h).
  std::vector<std::string> moreScripts;
  /// Where a desktop session's input is written as a scenario script; empty: not recorded.
  std::string record;
  /// Renders headless and writes the last frame here as a PNG; empty: no screenshot.
  std::string screenshot;
  /// A script run to go on with after a kill (written by the run that was killed); empty: none.
  std::string resume;
  /// Pixels of the headless screen.
  int width = 1080;
  /// Pixels of the headless screen.
  int height = 1920;

  /// Whether this run opens the desktop window (no --headless, no script, no screenshot).
  bool windowed() const { return !headless && script.empty() && screenshot.empty(); }

  bool operator==(const AppOptions&) const = default;
};

/// The exit code of a command line the program cannot take.
constexpr int kUsageError = 2;

struct ParsedAppOptions {
  /// Set when the program should run; otherwise exit with exitCode after printing output.
  std::optional<AppOptions> options;
  int exitCode = 0;
  /// The help text (exitCode 0) or the error message.
  std::string output;
};

ParsedAppOptions ParseAppOptions(int argc, const char* const* argv);

/// The command line (without the program's name) that runs options' script again with the
/// given seed: what a script run passes to the process that goes on after a kill.
std::vector<std::string> ScriptArguments(const AppOptions& options, uint64_t seed);

}  // namespace app
