/*
 * Checks the reading of skeleton files, from the shipped ones down to short broken texts. Parsing
 * gives either data or null with a message in the error string, and the tests hold it to both
 * halves of that. The shipped files go through the asset loaders, after the anim components are
 * registered; the rest call the parser or the file loader directly.
 */
#include "engine/anim/skeleton_data.h"

#include <gtest/gtest.h>

#include "engine/anim/register_anim.h"

namespace eng {
namespace {

TEST(SkeletonData, ShippedSkeletonsHaveTheirAnimations) {
  ComponentRegistry registry;
  RegisterAnimComponents(registry);
  struct Case {
    const char* path;
    std::vector<std::string> animations;
  };
  for (const Case& c :
       {Case{"anim/finger", {"click", "release"}}, Case{"anim/oops", {"in", "out"}}}) {
    SCOPED_TRACE(c.path);
    std::string error;
    auto data = AssetLoaders::Load<SkeletonData>(c.path, error);
    ASSERT_NE(data, nullptr) << error;
    for (auto& name : c.animations) {
      const SkeletonAnimationData* a = data->FindAnimation(name);
      ASSERT_NE(a, nullptr) << name;
      // A duration of zero would mean an animation with no key after its start.
      EXPECT_GT(a->duration, 0) << name;
    }
  }
}

TEST(SkeletonData, DurationDefaultsToTheLastKey) {
  std::string error;
  // The last key is sought across parts and frames alike: the scale ends at 0.4, the frames at
  // 0.7, so the duration is 0.7.
  auto data = ParseSkeletonData(R"({"animations": {"a": {
      "parts": {"P": {"scale": [{"time": 0, "value": 1}, {"time": 0.4, "value": 2}]}},
      "frames": {"S": [{"time": 0.7, "show": "F"}]}}}})",
                                error);
  ASSERT_NE(data, nullptr) << error;
  EXPECT_FLOAT_EQ(data->FindAnimation("a")->duration, 0.7f);
}

TEST(SkeletonData, BrokenFilesSayWhatAndWhere) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  // The messages are matched in part only, so their wording may change as long as the place or the
  // wrong field is still named.
  const Case cases[] = {
      {"{", "not valid JSON"},
      {"{}", "\"animations\""},
      {R"({"animations": {"a": {"parts": {"P": {"position": [{"time": 1, "value": [0, 0]},
          {"time": 0.5, "value": [1, 1]}]}}}}})",
       "animations.a: parts.P.position"},
      {R"({"animations": {"a": {"parts": {"P": {"rotation": [{"time": 0, "value": [1, 2]}]}}}}})",
       "degrees"},
      {R"({"animations": {"a": {"parts": {"P": {"scale": [{"time": 0, "value": 1, "curve": "bouncy"}]}}}}})",
       "curve"},
      {R"({"animations": {"b": {"frames": {"S": [{"time": 0, "show": 3}]}}}})",
       "animations.b: frames.S"},
      {R"({"animations": {"a": {"duration": -1}}})", "duration"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(ParseSkeletonData(c.text, error), nullptr);
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
  std::string error;
  EXPECT_EQ(LoadSkeletonData("anim/no_such_skeleton", error), nullptr);
  // The message names the file that was looked for, with the .json the caller did not give.
  EXPECT_NE(error.find("anim/no_such_skeleton.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace eng
