/*
 * Turns the command line into an AppOptions and, for script runs, an AppOptions back into a
 * command line. ParseAppOptions lets CLI11 write most values straight into a local struct, adds
 * the two optional numbers afterwards, and returns either the options or an exit code with the
 * text to print. ScriptArguments goes the other way for a run that continues in a new process, so
 * an option that shapes script runs has to be known to both functions. Nothing here prints or
 * exits; that is left to the caller.
 */
#include "app/app_options.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace app {
namespace {

// Digits only, and no more than max: CLI11's own conversion would wrap "-3" around and
// saturate a seed too large for 64 bits instead of refusing them.
CLI::Validator WholeNumber(uint64_t max) {
  // CLI11 takes an empty string from a validator as acceptance and any other string as the error
  // message.
  return CLI::Validator(
      [max](std::string& text) {
        bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        if (!digits) return "expected a whole number of 0 or more, got \"" + text + "\"";
        // strtoull sets errno on overflow but never clears it, so an ERANGE left by an earlier
        // call would refuse a good number.
        errno = 0;
        unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
        // Both tests are needed. For a seed, 18446744073709551616 saturates to the largest 64-bit
        // value, which equals max, so only ERANGE catches it. For --frames, 9223372036854775808
        // fits an unsigned 64-bit number, so only the comparison does.
        if (errno == ERANGE || value > max) {
          return "\"" + text + "\" is larger than " + std::to_string(max);
        }
        return std::string();
      },
      "");
}

}  // namespace

ParsedAppOptions ParseAppOptions(int argc, const char* const* argv) {
  CLI::App cli{"Tinderloft: drag the hand, grab the target, bring it home.", "tinderloft"};
  cli.set_version_flag("--version", std::string("tinderloft ") + TL_VERSION,
                       "Print the version and exit");
  AppOptions options;
  int64_t frames = 0;
  uint64_t seed = 0;
  cli.add_flag("--headless", options.headless,
               "Run without a window, with a fixed frame time of 1/60 s");
  cli.add_option("--frames", frames, "Stop after N frames (default: run until stopped)")
      ->type_name("N")
      ->check(WholeNumber(std::numeric_limits<int64_t>::max()));
  cli.add_option("--data-dir", options.dataDir,
                 "Keep settings and the log in DIR, and temporary files in DIR/temp "
                 "(default: the XDG data and cache folders)")
      ->type_name("DIR");
  cli.add_option("--seed", seed,
                 "Seed the random source with N to replay a run (default: from the clock; "
                 "the seed used is logged)")
      ->type_name("N")
      ->check(WholeNumber(std::numeric_limits<uint64_t>::max()));

  cli.add_option("--scene", options.scene,
                 "Load the scene in PATH and run it: a .json file, or a resource path such as "
                 "Main for content/Main.json (default: Main)")
      ->type_name("PATH");
  CLI::Option* script =
      cli.add_option("--script", options.script,
                     "Play the scenario script FILE headless, print the log and a snapshot of "
                     "the state; exit 1 when an expectation fails (docs/scenarios.md)")
          ->type_name("FILE");
  CLI::Option* screenshot =
      cli.add_option("--screenshot", options.screenshot,
                     "Render headless and write the last frame to FILE as a PNG")
          ->type_name("FILE");
  CLI::Option* record =
      cli.add_option("--record", options.record,
                     "Write the input of this desktop session to FILE as a scenario script")
          ->type_name("FILE");
  CLI::Option* headless = cli.get_option("--headless");
  // CLI11 applies an exclusion in both directions, whatever the order on the command line. A
  // recording needs the desktop window's input, and each of these three options turns the window
  // off.
  record->excludes(headless)->excludes(script)->excludes(screenshot);
  // Frames are what a script says they are; a second limit would only cut it short.
  script->excludes("--frames");
  // Not for people: the game's own way to go on with a script in a new process after a kill
  // (only script runs read it).
  cli.add_option("--resume", options.resume, "Go on with a killed script run from FILE")
      ->type_name("FILE")
      ->group("");
  const int kMaxScreen = 8192;
  cli.add_option("--width", options.width, "Pixels of the headless screen (default: 1080)")
      ->type_name("N")
      ->check(CLI::Range(1, kMaxScreen));
  cli.add_option("--height", options.height, "Pixels of the headless screen (default: 1920)")
      ->type_name("N")
      ->check(CLI::Range(1, kMaxScreen));

  ParsedAppOptions result;
  try {
    // CLI11 throws for --help and --version as well as for mistakes, so all of them end up in the
    // handler below.
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // The same stream is passed for normal and error text, so output holds the message whichever
    // of the two CLI11 picks.
    std::ostringstream out;
    // Help and version are answers (0); every usage error is 2, as command-line tools say
    // it, whatever number the parser gives the kind of mistake.
    result.exitCode = cli.exit(error, out, out) == 0 ? 0 : kUsageError;
    result.output = out.str();
    return result;
  }
  // The count tells an option that was given from one that was not; the value cannot. "--frames 0"
  // stores a limit of 0, while leaving the option out keeps frames empty, which means no limit.
  if (cli.count("--frames")) options.frames = frames;
  if (cli.count("--seed")) options.seed = seed;
  result.options = options;
  return result;
}

// The seed is a parameter because options.seed may be empty or differ from the seed in use.
// --frames and --record are left out: the parser refuses both next to --script.
std::vector<std::string> ScriptArguments(const AppOptions& options, uint64_t seed) {
  std::vector<std::string> args = {"--headless",
                                   "--script",
                                   options.script,
                                   "--seed",
                                   std::to_string(seed),
                                   "--scene",
                                   options.scene,
                                   "--width",
                                   std::to_string(options.width),
                                   "--height",
                                   std::to_string(options.height)};
  // An empty string stands for an option that was not given, so the flag is dropped together with
  // its value.
  if (!options.dataDir.empty()) args.insert(args.end(), {"--data-dir", options.dataDir});
  if (!options.screenshot.empty()) args.insert(args.end(), {"--screenshot", options.screenshot});
  if (!options.resume.empty()) args.insert(args.end(), {"--resume", options.resume});
  return args;
}

}  // namespace app
