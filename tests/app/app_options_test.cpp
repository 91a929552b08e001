/*
 * Feeds argument lists to ParseAppOptions and checks the three parts of its answer: the options,
 * the exit code and the output text. Accepted lists are compared as whole AppOptions values, so a
 * field changed by mistake fails as well as one that was missed. Refused lists must give no
 * options and name the argument at fault. The remaining tests hold the help text to its layout,
 * check the version line and send a set of options through ScriptArguments and back.
 */
#include "app/app_options.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace app {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Puts a program name in front, as main would receive it: {"--frames", "-1"} arrives with a count
// of 3. No null pointer closes the array, so the parser has to go by the count.
ParsedAppOptions Parse(const std::vector<const char*>& args) {
  std::vector<const char*> argv;
  argv.reserve(args.size() + 1);
  argv.push_back("tinderloft");
  for (const char* arg : args) argv.push_back(arg);
  return ParseAppOptions(static_cast<int>(argv.size()), argv.data());
}

// Each case: the arguments and what they change from the defaults.
struct ValidCase {
  // Becomes part of the test's name, so it must be unique within the suite and made of characters
  // GoogleTest accepts there.
  const char* name;
  std::vector<const char*> args;
  // Applied to default options to build the expected value; left empty when the arguments change
  // nothing.
  std::function<void(AppOptions&)> expect;
};

class ValidOptionsTest : public ::testing::TestWithParam<ValidCase> {};

TEST_P(ValidOptionsTest, Parses) {
  const ValidCase& c = GetParam();
  ParsedAppOptions parsed = Parse(c.args);
  // An assertion that stops the test, because the options are dereferenced below; the parser's
  // output then says why it refused.
  ASSERT_TRUE(parsed.options) << parsed.output;
  AppOptions expected;
  // The "Nothing" case has no function, and calling an empty std::function throws.
  if (c.expect) c.expect(expected);
  EXPECT_EQ(*parsed.options, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValidOptionsTest,
    ::testing::Values(ValidCase{"Nothing", {}, {}},
                      ValidCase{
                          "Everything",
                          {"--headless", "--frames", "120", "--data-dir", "/tmp/x", "--seed", "42",
                           "--scene", "Level.json", "--width", "540", "--height", "960"},
                          [](AppOptions& o) {
                            o.headless = true;
                            o.frames = 120;
                            o.dataDir = "/tmp/x";
                            o.seed = 42;
                            o.scene = "Level.json";
                            o.width = 540;
                            o.height = 960;
                          }},
                      ValidCase{"EqualsForm",
                                {"--frames=0", "--seed=18446744073709551615"},
                                [](AppOptions& o) {
                                  // Zero is a count of its own, different from leaving the option
                                  // out, which means running until stopped.
                                  o.frames = 0;
                                  // This is 2^64 - 1, the largest seed, which a signed 64-bit
                                  // number could not hold. SeedTooLarge below tries the next
                                  // number up.
                                  o.seed = 18446744073709551615ull;
                                }},
                      ValidCase{"Script",
                                {"--headless", "--script", "a.json", "--screenshot", "a.png"},
                                [](AppOptions& o) {
                                  // A picture is accepted with one script;
                                  // SeveralScriptsOnePicture below shows it refused with two.
                                  o.headless = true;
                                  o.script = "a.json";
                                  o.screenshot = "a.png";
                                }},
                      ValidCase{"SeveralScripts",
                                {"--script", "a.json", "--script", "b.json", "--script", "c.json"},
                                [](AppOptions& o) {
                                  // The first script has its own field and the later ones follow
                                  // in the order given, so both fields have to be read to get all
                                  // three.
                                  o.script = "a.json";
                                  o.moreScripts = {"b.json", "c.json"};
                                }},
                      ValidCase{"Screenshot",
                                {"--screenshot", "shot.png", "--frames", "30"},
                                [](AppOptions& o) {
                                  o.screenshot = "shot.png";
                                  o.frames = 30;
                                }},
                      ValidCase{"Record",
                                {"--record", "session.json", "--seed", "7"},
                                [](AppOptions& o) {
                                  o.record = "session.json";
                                  o.seed = 7;
                                }}),
    [](const auto& param) { return std::string(param.param.name); });

struct InvalidCase {
  const char* name;
  std::vector<const char*> args;
  // Text the output must contain, mostly just the option's name, which leaves the rest of the
  // wording free to change.
  const char* message;
};

class InvalidOptionsTest : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidOptionsTest, FailsWithAMessage) {
  const InvalidCase& c = GetParam();
  ParsedAppOptions parsed = Parse(c.args);
  EXPECT_FALSE(parsed.options);
  // Tells a refusal apart from --help and --version, which also return no options but exit with 0.
  EXPECT_EQ(parsed.exitCode, kUsageError);
  EXPECT_THAT(parsed.output, HasSubstr(c.message));
}

// Several values sit just past a limit: the seed 18446744073709551616 is 2^64, the frame count
// 9223372036854775808 is 2^63, one more than a signed 64-bit number holds, and a width of 0 is one
// below the smallest. Others pair options that are each valid alone. In TwoFilesToOneScript the
// option takes one file, so the stray "b.json" is what the message must name.
INSTANTIATE_TEST_SUITE_P(
    Cases, InvalidOptionsTest,
    ::testing::Values(
        InvalidCase{"NegativeFrames", {"--frames", "-1"}, "--frames"},
        InvalidCase{"FramesNotANumber", {"--frames", "ten"}, "--frames"},
        InvalidCase{"SeedNotANumber", {"--seed", "abc"}, "--seed"},
        InvalidCase{"NegativeSeed", {"--seed", "-3"}, "--seed"},
        InvalidCase{"SeedTooLarge", {"--seed", "18446744073709551616"}, "--seed"},
        InvalidCase{"FramesTooLarge", {"--frames", "9223372036854775808"}, "--frames"},
        InvalidCase{"MissingValue", {"--data-dir"}, "--data-dir"},
        InvalidCase{"UnknownOption", {"--window"}, "--window"},
        InvalidCase{"ZeroWidth", {"--width", "0"}, "--width"},
        InvalidCase{"HugeHeight", {"--height", "100000"}, "--height"},
        InvalidCase{"RecordHeadless", {"--record", "a.json", "--headless"}, "--record"},
        InvalidCase{"RecordScript", {"--record", "a.json", "--script", "b.json"}, "--record"},
        InvalidCase{"ScriptWithFrames", {"--script", "b.json", "--frames", "3"}, "--script"},
        InvalidCase{"MissingScript", {"--script"}, "--script"},
        InvalidCase{"TwoFilesToOneScript", {"--script", "a.json", "b.json"}, "b.json"},
        InvalidCase{"SeveralScriptsOnePicture",
                    {"--script", "a.json", "--script", "b.json", "--screenshot", "a.png"},
                    "--screenshot"},
        InvalidCase{"SeveralScriptsResumed",
                    {"--script", "a.json", "--script", "b.json", "--resume", "r.json"},
                    "--resume"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(HelpTest, DescribesEveryOption) {
  ParsedAppOptions parsed = Parse({"--help"});
  EXPECT_FALSE(parsed.options);
  EXPECT_EQ(parsed.exitCode, 0);
  // The list is kept by hand: a new option is checked here only once it is added.
  for (const char* option : {"--headless", "--frames", "--data-dir", "--seed", "--scene",
                             "--script", "--record", "--screenshot", "--width", "--height"}) {
    EXPECT_THAT(parsed.output, HasSubstr(option));
  }
}

// Each option is one line of a terminal: its name and value beside what it does, ranges and
// defaults in words, and none of the parser's own notes ("Excludes:", "INT in [...]") in the
// name column, where they push the description onto a line of its own.
TEST(HelpTest, EachOptionIsOneReadableLine) {
  ParsedAppOptions parsed = Parse({"--help"});
  std::vector<std::string> lines;
  std::istringstream text(parsed.output);
  for (std::string line; std::getline(text, line);) lines.push_back(line);

  struct Case {
    // The closing space is part of the match, so "  --frames N " fails to match when the value is
    // shown under a longer name.
    const char* starts;  // the line's beginning: the option and its value
    const char* says;    // further on the same line
  };
  const Case cases[] = {
      {"  --headless ", "without a window"},
      {"  --frames N ", "0 or more (default: until stopped)"},
      {"  --data-dir DIR ", "settings and the log"},
      {"  --seed N ", "0 to 2^64-1"},
      {"  --scene PATH ", "(default: Main)"},
      {"  --script FILE ", "scenario script"},
      {"  --screenshot FILE ", "PNG"},
      {"  --record FILE ", "desktop session"},
      {"  --width N ", "1 to 8192 (default: 1080)"},
      {"  --height N ", "1 to 8192 (default: 1920)"},
  };
  for (const Case& c : cases) {
    // Stays empty when no line matches, and the check below then fails, so a missing option is
    // caught too.
    std::string found;
    for (const std::string& line : lines) {
      // Searching backwards from position 0 can match only at the start of the line, which makes
      // this a starts-with test.
      if (line.rfind(c.starts, 0) == 0) found = line;
    }
    EXPECT_THAT(found, HasSubstr(c.says)) << "the line of " << c.starts;
  }
  // Runs over the whole help text, so the notes below the options must keep to 80 characters as
  // well.
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 80u) << line;
    EXPECT_THAT(line, Not(HasSubstr("Excludes"))) << line;
    EXPECT_THAT(line, Not(HasSubstr(":INT"))) << line;
  }
  // What the option lines leave out is said once below them.
  EXPECT_THAT(parsed.output, HasSubstr("--record goes with none of --headless, --script and"));
}

TEST(VersionTest, PrintsTheProjectVersion) {
  ParsedAppOptions parsed = Parse({"--version"});
  EXPECT_FALSE(parsed.options);
  EXPECT_EQ(parsed.exitCode, 0);
  // Compares the complete output, so an extra word or a missing line end fails.
  EXPECT_EQ(parsed.output, std::string("tinderloft ") + TL_VERSION + "\n");
}

// The process that goes on after a kill must see the same run: the script, the data folder, the
// seed the first process used, the screen and the picture it was asked for.
TEST(ScriptArgumentsTest, ParseBackToTheSameRun) {
  // The fields are given values that differ from the defaults, so one that gets lost on the way
  // shows up. The frame count stays unset and there is a single script, because the parser refuses
  // --script with --frames and --resume with several scripts.
  AppOptions options;
  options.headless = true;
  options.script = "tests/scenarios/a.json";
  options.dataDir = "/tmp/run";
  options.scene = "other.json";
  options.screenshot = "shot.png";
  options.width = 720;
  options.height = 1280;
  options.resume = "/tmp/run/temp/scenario-resume.json";
  // The seed is passed separately while options.seed stays unset, as in a run that picked its own;
  // the parsed options must then carry 42.
  std::vector<std::string> args = ScriptArguments(options, 42);
  std::vector<const char*> argv;
  // These pointers borrow the text of args, which must stay alive and unchanged until the parse is
  // done.
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  ParsedAppOptions parsed = Parse(argv);
  ASSERT_TRUE(parsed.options) << parsed.output;
  AppOptions expected = options;
  expected.seed = 42;
  EXPECT_EQ(*parsed.options, expected);
}

}  // namespace
}  // namespace app
