#include "app/app_options.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <memory>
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

// Help a person reads on an 80-column terminal: each option on one line, its name and value
// beside what it does, and ranges and exclusions said in the words of the description. CLI11's
// own puts "Excludes: ..." and a validator's "INT in [1 - 8192]" into the name column, which
// then pushes the description onto a line of its own.
class HelpFormatter : public CLI::Formatter {
 public:
  static constexpr std::size_t kNameColumn = 21;
  static constexpr std::size_t kLineWidth = 80;

  HelpFormatter() { column_width(kNameColumn); }

  std::string make_option_opts(const CLI::Option* option) const override {
    return option->get_type_size() == 0 ? "" : " " + option->get_type_name();
  }

  // A description longer than its column goes on under itself, never past the line's end.
  std::string make_option(const CLI::Option* option, bool positional) const override {
    std::string line = "  " + make_option_name(option, positional) + make_option_opts(option);
    line += std::string(line.size() < kNameColumn ? kNameColumn - line.size() : 1, ' ');
    std::size_t indent = line.size();
    std::size_t used = indent;
    std::istringstream words(make_option_desc(option));
    std::string word;
    bool first = true;
    while (words >> word) {
      if (!first && used + 1 + word.size() > kLineWidth) {
        line += "\n" + std::string(indent, ' ');
        used = indent;
        first = true;
      }
      if (!first) {
        line += ' ';
        ++used;
      }
      line += word;
      used += word.size();
      first = false;
    }
    return line + "\n";
  }
};

}  // namespace

ParsedAppOptions ParseAppOptions(int argc, const char* const* argv) {
  CLI::App cli{"Tinderloft: drag the hand, grab the target, bring it home.", "tinderloft"};
  cli.formatter(std::make_shared<HelpFormatter>());
  cli.set_version_flag("--version", std::string("tinderloft ") + TL_VERSION,
                       "Print the version and exit");
  AppOptions options;
  int64_t frames = 0;
  uint64_t seed = 0;
  cli.add_flag("--headless", options.headless, "Run without a window, at 1/60 s per frame");
  cli.add_option("--frames", frames, "Stop after N frames, 0 or more (default: until stopped)")
      ->type_name("N")
      ->check(WholeNumber(std::numeric_limits<int64_t>::max()));
  cli.add_option("--data-dir", options.dataDir,
                 "Keep settings and the log in DIR (default: the XDG folders)")
      ->type_name("DIR");
  cli.add_option("--seed", seed, "Seed the random source, 0 to 2^64-1 (default: the clock)")
      ->type_name("N")
      ->check(WholeNumber(std::numeric_limits<uint64_t>::max()));

  cli.add_option("--scene", options.scene,
                 "Run the scene in PATH, a .json file or Main (default: Main)")
      ->type_name("PATH");
  std::vector<std::string> scripts;
  CLI::Option* script =
      cli.add_option("--script", scripts,
                     "Play the scenario script FILE headless; exit 1 if it fails. Given again, "
                     "plays each FILE in turn as if alone")
          ->type_name("FILE")
          ->allow_extra_args(false);
  CLI::Option* screenshot = cli.add_option("--screenshot", options.screenshot,
                                           "Render headless, write the last frame to FILE as a PNG")
                                ->type_name("FILE");
  CLI::Option* record = cli.add_option("--record", options.record,
                                       "Write this desktop session's input to FILE as a script")
                            ->type_name("FILE");
  CLI::Option* headless = cli.get_option("--headless");
  record->excludes(headless)->excludes(script)->excludes(screenshot);
  // Frames are what a script says they are; a second limit would only cut it short.
  script->excludes("--frames");
  // Not for people: the game's own way to go on with a script in a new process after a kill
  // (only script runs read it).
  cli.add_option("--resume", options.resume, "Go on with a killed script run from FILE")
      ->type_name("FILE")
      ->group("");
  const int kMaxScreen = 8192;
  // The range is in the description; the validator's own words would join the value's name.
  cli.add_option("--width", options.width,
                 "Pixels of the headless screen, 1 to 8192 (default: 1080)")
      ->type_name("N")
      ->check(CLI::Range(1, kMaxScreen).description(""));
  cli.add_option("--height", options.height,
                 "Pixels of the headless screen, 1 to 8192 (default: 1920)")
      ->type_name("N")
      ->check(CLI::Range(1, kMaxScreen).description(""));
  cli.footer(
      "--record goes with none of --headless, --script and --screenshot; --script\n"
      "takes no --frames, a script sets its own. A script run prints the log and a\n"
      "snapshot of the state at the end. The script format: docs/scenarios.md in the\n"
      "source tree, installed as /usr/share/doc/tinderloft/scenarios.md by the\n"
      "package (under share/doc/tinderloft of any other install). Every run logs its\n"
      "seed, which --seed replays.");

  ParsedAppOptions result;
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    std::ostringstream out;
    // Help and version are answers (0); every usage error is 2, as command-line tools say
    // it, whatever number the parser gives the kind of mistake.
    result.exitCode = cli.exit(error, out, out) == 0 ? 0 : kUsageError;
    result.output = out.str();
    return result;
  }
  // Each of several scripts would write over the one picture, and a killed run goes on with
  // its own script alone.
  for (const char* single : {"--screenshot", "--resume"}) {
    if (scripts.size() > 1 && cli.count(single)) {
      result.exitCode = kUsageError;
      result.output = std::string(single) + " goes with one --script only\n";
      return result;
    }
  }
  if (!scripts.empty()) {
    options.script = scripts.front();
    options.moreScripts.assign(scripts.begin() + 1, scripts.end());
  }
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
