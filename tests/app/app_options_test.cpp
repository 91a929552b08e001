#include "app/app_options.h"

#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace app {
namespace {

using ::testing::HasSubstr;

ParsedAppOptions Parse(const std::vector<const char*>& args) {
  std::vector<const char*> argv;
  argv.reserve(args.size() + 1);
  argv.push_back("tinderloft");
  for (const char* arg : args) argv.push_back(arg);
  return ParseAppOptions(static_cast<int>(argv.size()), argv.data());
}

struct ValidCase {
  const char* name;
  std::vector<const char*> args;
  bool headless;
  std::optional<int64_t> frames;
  std::string dataDir;
  std::optional<uint64_t> seed;
  std::string scene;
};

class ValidOptionsTest : public ::testing::TestWithParam<ValidCase> {};

TEST_P(ValidOptionsTest, Parses) {
  const ValidCase& c = GetParam();
  ParsedAppOptions parsed = Parse(c.args);
  ASSERT_TRUE(parsed.options) << parsed.output;
  EXPECT_EQ(parsed.options->headless, c.headless);
  EXPECT_EQ(parsed.options->frames, c.frames);
  EXPECT_EQ(parsed.options->dataDir, c.dataDir);
  EXPECT_EQ(parsed.options->seed, c.seed);
  EXPECT_EQ(parsed.options->scene, c.scene);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValidOptionsTest,
    ::testing::Values(ValidCase{"Nothing", {}, false, std::nullopt, "", std::nullopt, ""},
                      ValidCase{"Everything",
                                {"--headless", "--frames", "120", "--data-dir", "/tmp/x", "--seed",
                                 "42", "--scene", "Main"},
                                true,
                                120,
                                "/tmp/x",
                                42,
                                "Main"},
                      ValidCase{"EqualsForm",
                                {"--frames=0", "--seed=18446744073709551615"},
                                false,
                                0,
                                "",
                                18446744073709551615ull,
                                ""}),
    [](const auto& param) { return std::string(param.param.name); });

struct InvalidCase {
  const char* name;
  std::vector<const char*> args;
  const char* message;
};

class InvalidOptionsTest : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidOptionsTest, FailsWithAMessage) {
  const InvalidCase& c = GetParam();
  ParsedAppOptions parsed = Parse(c.args);
  EXPECT_FALSE(parsed.options);
  EXPECT_NE(parsed.exitCode, 0);
  EXPECT_THAT(parsed.output, HasSubstr(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InvalidOptionsTest,
    ::testing::Values(InvalidCase{"NegativeFrames", {"--frames", "-1"}, "--frames"},
                      InvalidCase{"FramesNotANumber", {"--frames", "ten"}, "--frames"},
                      InvalidCase{"SeedNotANumber", {"--seed", "abc"}, "--seed"},
                      InvalidCase{"NegativeSeed", {"--seed", "-3"}, "--seed"},
                      InvalidCase{"SeedTooLarge", {"--seed", "18446744073709551616"}, "--seed"},
                      InvalidCase{
                          "FramesTooLarge", {"--frames", "9223372036854775808"}, "--frames"},
                      InvalidCase{"MissingValue", {"--data-dir"}, "--data-dir"},
                      InvalidCase{"UnknownOption", {"--window"}, "--window"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(HelpTest, DescribesEveryOption) {
  ParsedAppOptions parsed = Parse({"--help"});
  EXPECT_FALSE(parsed.options);
  EXPECT_EQ(parsed.exitCode, 0);
  for (const char* option : {"--headless", "--frames", "--data-dir", "--seed", "--scene"}) {
    EXPECT_THAT(parsed.output, HasSubstr(option));
  }
}

}  // namespace
}  // namespace app
