#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "ui/widgets/spine_anim_util.h"

namespace {

// "wave" holds the arm out to the side, "idle" holds it up; the content places it at 0.
constexpr const char* kSkeleton = R"({"animations": {
  "wave": {"duration": 1, "parts": {"Arm": {"position": [{"time": 0, "value": [5, 0]}]}}},
  "idle": {"duration": 1, "parts": {"Arm": {"position": [{"time": 0, "value": [0, 2]}]}}}
}})";

constexpr eng::Vec3 kSetup{0, 0, 0};
constexpr eng::Vec3 kWave{5, 0, 0};
constexpr eng::Vec3 kIdle{0, 2, 0};

class SpineAnimUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetStderr(false);
    sink = eng::Log::AddSink([this](eng::LogLevel level, const std::string& line) {
      if (level == eng::LogLevel::Error) errors.push_back(line);
    });
    eng::GameObject* hero = scene.CreateObject("Hero");
    arm = scene.CreateObject("Arm", hero);
    skeleton = hero->AddComponent<eng::SkeletonAnimation>();
    std::string error;
    data = eng::ParseSkeletonData(kSkeleton, error);
    skeleton->skeletonData = {"anim/hero", data};
    ASSERT_TRUE(skeleton->valid()) << error;
    util = scene.CreateObject("Preview")->AddComponent<SpineAnimUtil>();
    util->skeletonAnimation = skeleton;
  }
  void TearDown() override {
    eng::Log::RemoveSink(sink);
    eng::Log::SetStderr(true);
  }
  // The skeleton plays "wave", either from the running game's first frame or, for a preview,
  // set by hand before any frame.
  void PlayWave(bool running) {
    if (running) {
      skeleton->animationName = "wave";
      skeleton->loop = true;
      scene.Frame(1.0f / 60);
    } else {
      skeleton->SetAnimation(0, "wave", true);
    }
    ASSERT_EQ(arm->transform()->localPosition(), kWave);
  }
  std::string Current() const {
    auto entry = skeleton->GetCurrent(0);
    return entry ? entry->animationName() : "";
  }

  // Held here too: a playing track entry points into the data it came from.
  std::shared_ptr<eng::SkeletonData> data;
  eng::Scene scene;
  eng::GameObject* arm = nullptr;
  eng::SkeletonAnimation* skeleton = nullptr;
  SpineAnimUtil* util = nullptr;
  std::vector<std::string> errors;
  int sink = 0;
};

struct SetCase {
  const char* name;
  bool running;
  std::string animationName;
  std::string current;  // on track 0 afterwards, "" for none
  eng::Vec3 arm;        // the pose right after the call
};

// Names the case in test output instead of its bytes.
void PrintTo(const SetCase& c, std::ostream* os) {
  *os << c.name;
}

class SpineAnimUtilSetTest : public SpineAnimUtilTest,
                             public ::testing::WithParamInterface<SetCase> {};

TEST_P(SpineAnimUtilSetTest, PutsTheNamedAnimationOnTrackZero) {
  const SetCase& c = GetParam();
  PlayWave(c.running);
  util->animationName = c.animationName;
  util->TrySetAnimation();
  EXPECT_EQ(Current(), c.current);
  if (!c.current.empty()) {
    EXPECT_TRUE(skeleton->GetCurrent(0)->loop);
  }
  EXPECT_EQ(arm->transform()->localPosition(), c.arm);
  EXPECT_TRUE(errors.empty()) << errors.front();
  // In the running game the skeleton reports what plays.
  if (c.running && !c.current.empty()) {
    EXPECT_EQ(skeleton->animationName, c.current);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpineAnimUtilSetTest,
    ::testing::Values(SetCase{"RunningKnownName", true, "idle", "idle", kIdle},
                      SetCase{"RunningUnknownNameClearsTheTrack", true, "jump", "", kWave},
                      SetCase{"PreviewKnownName", false, "idle", "idle", kIdle},
                      SetCase{"PreviewUnknownNameLeavesTheSetupPose", false, "jump", "", kSetup}),
    [](const ::testing::TestParamInfo<SetCase>& p) { return std::string(p.param.name); });

TEST_F(SpineAnimUtilTest, WithoutAUsableSkeletonNothingHappens) {
  PlayWave(true);
  util->animationName = "idle";

  skeleton->skeletonData = {};
  util->TrySetAnimation();
  EXPECT_EQ(arm->transform()->localPosition(), kWave);
  EXPECT_EQ(Current(), "wave");

  scene.DestroyImmediate(skeleton);
  util->TrySetAnimation();
  EXPECT_EQ(arm->transform()->localPosition(), kWave);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
