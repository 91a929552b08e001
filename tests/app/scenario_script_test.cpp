/*
 * Checks how JSON text becomes a ScenarioScript, and which single line comes back when a script is
 * refused. The tests hand text and a display name to ParseScenarioScript, then read either the
 * filled script or the error; no scene is loaded and no frame runs. One test reads a long valid
 * script field by field, one covers input too deep or too long to hold, and a table of bad scripts
 * shares one test body. Error lines are compared whole, so rewording a message in the parser means
 * changing it here too.
 */
#include "app/scenario_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace app {
namespace {

using ::testing::HasSubstr;
using Kind = ScriptStep::Kind;

// The text mixes the three point spaces, durations in seconds and in frames, and notes on both the
// script and a step. The checks below address steps by position, so a step inserted in the middle
// shifts the indexes after it.
TEST(ScenarioScriptTest, ReadsEveryPart) {
  const char* text = R"({
    "note": "a bit of everything",
    "scene": "Main", "seed": 9, "screen": [540, 960],
    "data": {"fresh": false, "keys": {"LastLevelKey": 4, "Name": "x", "SoundKey": false}},
    "allowErrors": true,
    "snapshot": {"keys": ["LastLevelKey"], "objects": ["Canvas/Home"]},
    "steps": [
      {"down": [100, 200.5]},
      {"move": {"world": [1, -2]}, "seconds": 0.5},
      {"move": [3, 4], "frames": 7},
      {"up": true},
      {"atFrame": 90, "up": {"level": [0.5, -5.4]}},
      {"wait": 1.5}, {"waitFrames": 4}, {"untilFrame": 300},
      {"press": "Canvas/Home/Play"},
      {"expectLog": "play pressed", "within": 0.25},
      {"expectShown": "Canvas"}, {"expectHidden": "Canvas/Home"},
      {"expectKey": "LastLevelKey", "value": null, "note": "absent"}
    ]})";
  ScenarioScript s;
  std::string error;
  // "x.json" is a label for messages, not a file to open. The parser's own error is streamed out
  // if the script is refused, and the assert stops the test before it reads a half-filled script.
  ASSERT_TRUE(ParseScenarioScript(text, "x.json", s, error)) << error;
  EXPECT_EQ(s.scene, "Main");
  EXPECT_EQ(s.seed, 9u);
  EXPECT_EQ(s.screenWidth, 540);
  EXPECT_EQ(s.screenHeight, 960);
  // The script has to say false to keep what the store holds; the value is read from the nested
  // "data" object, beside the preset keys.
  EXPECT_FALSE(s.fresh);
  EXPECT_EQ(s.presetKeys["LastLevelKey"], 4);
  EXPECT_TRUE(s.allowErrors);
  EXPECT_EQ(s.snapshotKeys, std::vector<std::string>{"LastLevelKey"});
  EXPECT_EQ(s.snapshotObjects, std::vector<std::string>{"Canvas/Home"});
  // An assert rather than an expect, because the lines below index up to steps[12] and would read
  // past the end of a shorter vector.
  ASSERT_EQ(s.steps.size(), 13u);

  EXPECT_EQ(s.steps[0].kind, Kind::Down);
  EXPECT_EQ(s.steps[0].point.value, (eng::Vec2{100, 200.5f}));
  // A bare [x, y] array means pixels; the object forms below select world or level space.
  EXPECT_EQ(s.steps[0].point.space, ScriptPoint::Space::Pixels);
  EXPECT_EQ(s.steps[1].kind, Kind::Move);
  EXPECT_EQ(s.steps[1].point.space, ScriptPoint::Space::World);
  // At 60 frames a second, 0.5 s gives 30 frames. The same conversion turns the wait of 1.5 s into
  // 90 and the "within" of 0.25 s into 15.
  EXPECT_EQ(s.steps[1].frames, 30);  // seconds become frames of the fixed step
  EXPECT_EQ(s.steps[2].frames, 7);
  // "up": true carries no position, so hasPoint is what tells it from an up at a given point, as
  // in the next step.
  EXPECT_FALSE(s.steps[3].hasPoint);
  EXPECT_EQ(s.steps[4].atFrame, 90);
  EXPECT_TRUE(s.steps[4].hasPoint);
  EXPECT_EQ(s.steps[4].point.space, ScriptPoint::Space::Level);
  EXPECT_EQ(s.steps[4].point.value, (eng::Vec2{0.5f, -5.4f}));
  EXPECT_EQ(s.steps[5].frames, 90);
  EXPECT_EQ(s.steps[6].frames, 4);
  EXPECT_EQ(s.steps[7].kind, Kind::UntilFrame);
  // For untilFrame the field holds the frame number to reach, not a duration as it does for wait
  // and waitFrames.
  EXPECT_EQ(s.steps[7].frames, 300);
  EXPECT_EQ(s.steps[8].path, "Canvas/Home/Play");
  EXPECT_EQ(s.steps[9].text, "play pressed");
  EXPECT_EQ(s.steps[9].frames, 15);
  EXPECT_EQ(s.steps[11].kind, Kind::ExpectHidden);
  // A null value is a real expectation, that the key is absent. Leaving "value" out is an error
  // instead, see MissingValue below.
  EXPECT_TRUE(s.steps[12].value.is_null());
  // The label counts steps from 0 and names the kind, so a failure can be traced back to its entry
  // in the script.
  EXPECT_EQ(s.steps[12].label, "steps[12] (expectKey)");
}

TEST(ScenarioScriptTest, DeepOrEndlessScriptIsOneLine) {
  // Kept apart from the brackets because its length is needed to work out the expected column.
  std::string prefix = R"({"steps": [{"expect": "frame", "equals": )";
  // The closing brackets balance the opening ones, so depth is the only thing wrong with the
  // syntax. Three levels are open already, 61 more reach the limit of 64, and the 62nd bracket
  // after the prefix is the one refused.
  std::string deep = prefix + std::string(10000, '[') + std::string(10000, ']') + "}]}";
  ScenarioScript s;
  std::string error;
  ASSERT_FALSE(ParseScenarioScript(deep, "deep.json", s, error));
  // The 65th bracket: the root object, the steps array and the step come first.
  EXPECT_EQ(error,
            "deep.json: malformed JSON: nested deeper than 64 arrays and objects at line "
            "1, column " +
                std::to_string(prefix.size() + 62));
  // /dev/zero never reaches an end of file, so the load can only finish by giving up at the size
  // limit. The same error string is reused, and the exact match shows that the earlier message was
  // replaced.
  ASSERT_FALSE(LoadScenarioScript("/dev/zero", s, error));
  EXPECT_EQ(error, "/dev/zero: larger than the 16 MiB a file may have");
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits or underscores, as GoogleTest requires.
struct BadCase {
  const char* name;
  const char* text;
  const char* line;  // the whole error line
};

class BadScriptTest : public ::testing::TestWithParam<BadCase> {};

// The body runs once for each table row, with a new script and error string each time.
TEST_P(BadScriptTest, IsOneClearLine) {
  ScenarioScript s;
  std::string error;
  ASSERT_FALSE(ParseScenarioScript(GetParam().text, "bad.json", s, error));
  EXPECT_EQ(error, GetParam().line);
  // Equality alone would accept a line break present in both the message and the table row; this
  // check refuses it.
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

// A fault in a step's value is placed as steps[0].down, one in the entry as a whole as steps[0].
// UnknownStep spells out the step names in order, so a new kind of step changes that row.
// MalformedJson carries the JSON parser's own wording: the stray brace is the 12th character of
// the text, hence column 12. The lambda at the end names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadScriptTest,
    ::testing::Values(
        BadCase{"UnknownStep", R"({"steps": [{"wait": 1}, {"jump": [1, 2]}]})",
                "bad.json: steps[1]: unknown step \"jump\" (a step is one of down, move, up, "
                "scroll, back, wait, waitFrames, untilFrame, press, expectLog, expectShown, "
                "expectHidden, "
                "expectKey, expect, expectNoLog, restart, kill)"},
        BadCase{"BadPoint", R"({"steps": [{"down": [1]}]})",
                "bad.json: steps[0].down: expected a point: [x, y] in pixels, "
                "{\"world\": [x, y]} or {\"level\": [x, y]}"},
        BadCase{"BadWorldPoint", R"({"steps": [{"move": {"world": [1, "a"]}}]})",
                "bad.json: steps[0].move: expected a point: [x, y] in pixels, "
                "{\"world\": [x, y]} or {\"level\": [x, y]}"},
        BadCase{"BadLevelPoint", R"({"steps": [{"up": {"level": [1, 2, 3]}}]})",
                "bad.json: steps[0].up: expected a point: [x, y] in pixels, "
                "{\"world\": [x, y]} or {\"level\": [x, y]}"},
        BadCase{"TwoSpacesInOnePoint",
                R"({"steps": [{"down": {"world": [1, 2], "level": [1, 2]}}]})",
                "bad.json: steps[0].down: expected a point: [x, y] in pixels, "
                "{\"world\": [x, y]} or {\"level\": [x, y]}"},
        BadCase{"MissingValue", R"({"steps": [{"expectKey": "LastLevelKey"}]})",
                "bad.json: steps[0].expectKey: missing \"value\" (null: the key is absent)"},
        BadCase{"MissingSteps", R"({"scene": "Main"})",
                "bad.json: missing \"steps\" (an array of steps)"},
        BadCase{"TwoStepsInOne", R"({"steps": [{"down": [1, 2], "up": true}]})",
                "bad.json: steps[0]: two steps in one entry: \"down\" and \"up\""},
        BadCase{"UnknownKeyOfAStep", R"({"steps": [{"move": [1, 2], "secs": 1}]})",
                "bad.json: steps[0]: unknown key \"secs\" for move"},
        BadCase{"NegativeWait", R"({"steps": [{"wait": -1}]})",
                "bad.json: steps[0].wait: expected seconds, a number of 0 or more"},
        BadCase{"FractionOfAFrame", R"({"steps": [{"waitFrames": 1.5}]})",
                "bad.json: steps[0].waitFrames: expected a whole number of 0 or more"},
        BadCase{"EmptyPath", R"({"steps": [{"press": ""}]})",
                "bad.json: steps[0].press: expected a non-empty string"},
        BadCase{"UnknownTopKey", R"({"sceen": "Main", "steps": []})",
                "bad.json: unknown key \"sceen\""},
        BadCase{"SceneAndLevel", R"({"scene": "Main", "level": "Level/lv1", "steps": []})",
                "bad.json: give \"scene\" or \"level\", not both"},
        BadCase{"BadScreen", R"({"screen": [0, 10], "steps": []})",
                "bad.json: screen: expected [width, height] in pixels, 1 to 8192 each"},
        BadCase{"BadPresetKey", R"({"data": {"keys": {"A": [1]}}, "steps": []})",
                "bad.json: data.keys.A: expected a number, a string or a boolean"},
        BadCase{"ExpectWithoutComparison", R"({"steps": [{"expect": "frame"}]})",
                "bad.json: steps[0]: expect takes one of \"equals\", \"near\" (with "
                "\"tolerance\"), \"in\" or \"oneOf\""},
        BadCase{"ExpectTwoComparisons",
                R"({"steps": [{"expect": "frame", "equals": 1, "in": [0, 2]}]})",
                "bad.json: steps[0]: expect takes one of \"equals\", \"near\" (with "
                "\"tolerance\"), \"in\" or \"oneOf\""},
        BadCase{"NearWithoutTolerance", R"({"steps": [{"expect": "frame", "near": 1}]})",
                "bad.json: steps[0]: \"near\" needs \"tolerance\", a number of 0 or more"},
        BadCase{"NearOfAString", R"({"steps": [{"expect": "frame", "near": "a", "tolerance": 1}]})",
                "bad.json: steps[0].near: expected a number or an array of numbers"},
        BadCase{"BackNotTrue", R"({"steps": [{"back": false}]})",
                "bad.json: steps[0].back: expected true"},
        BadCase{"BadScroll", R"({"steps": [{"scroll": 3}]})",
                "bad.json: steps[0].scroll: expected wheel notches [x, y] (y up the page)"},
        BadCase{"EmptyOneOf", R"({"steps": [{"expect": "frame", "oneOf": []}]})",
                "bad.json: steps[0].oneOf: expected a non-empty array of values"},
        BadCase{"BackwardsRange", R"({"steps": [{"expect": "frame", "in": [2, 1]}]})",
                "bad.json: steps[0].in: expected [lo, hi], two numbers with lo <= hi"},
        BadCase{"ProbeWithoutField",
                R"({"steps": [{"expect": {"object": "Canvas"}, "equals": 1}]})",
                "bad.json: steps[0].expect: expected a snapshot path (\"hand.position.0\") or "
                "{\"object\": path, \"field\": name} with an optional \"component\""},
        BadCase{"KillWithoutRestart", R"({"steps": [{"kill": true}, {"wait": 1}]})",
                "bad.json: steps[0]: a kill is followed by {\"restart\": true} (without "
                "atFrame)"},
        BadCase{"RestartFalse", R"({"steps": [{"restart": false}]})",
                "bad.json: steps[0].restart: expected true"},
        BadCase{"MalformedJson", R"({"steps": [})",
                "bad.json: malformed JSON: parse error at line 1, column 12: syntax error while "
                "parsing value - unexpected '}'; expected '[', '{', or a literal"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace app
