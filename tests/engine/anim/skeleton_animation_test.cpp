/*
 * Plays small keyframe animations on a scene of a few objects and checks the pose after exact
 * amounts of time. The fixture builds the hierarchy that the JSON paths refer to, parses the JSON
 * and hands the result to the component. SetAnimation puts an entry on a track, frames move its
 * time on, and the tests read the transforms and active flags that the component wrote. Error
 * lines from the log are gathered in the fixture, so a test can count them.
 */
#include "engine/anim/skeleton_animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/scene.h"

namespace eng {
namespace {

// A finger: the part "Hand" moves, the slot "Hand/Look" shows "Open" or "Pressed".
const char* const kFinger = R"({
  "animations": {
    "press": {
      "duration": 1,
      "parts": {"Hand": {
        "position": [{"time": 0, "value": [0, 0]}, {"time": 0.5, "value": [0, -2]},
                     {"time": 0.75, "value": [4, -2], "curve": "stepped"}, {"time": 1, "value": [8, 0]}],
        "rotation": [{"time": 0, "value": 0}, {"time": 1, "value": 90}],
        "scale": [{"time": 0.5, "value": 1}, {"time": 1, "value": [2, 3]}]
      }},
      "frames": {"Hand/Look": [{"time": 0, "show": "Open"}, {"time": 0.5, "show": "Pressed"},
                               {"time": 0.75, "show": null}]}
    },
    "wave": {
      "parts": {"Hand": {"rotation": [{"time": 0, "value": 0}, {"time": 0.5, "value": 30}]}}
    }
  }
})";

// Sums of it carry no rounding error, so Run needs no slack and track times can be compared
// closely.
constexpr float kFrame = 0.125f;  // exact in binary

class SkeletonTest : public ::testing::Test {
 protected:
  // One test causes an error on purpose, so stderr is silenced and the errors go to the sink
  // instead.
  void SetUp() override {
    Log::SetStderr(false);
    sink = Log::AddSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
    GameObject* root = scene.CreateObject("Finger");
    hand = scene.CreateObject("Hand", root);
    // A setup position that no key uses, so a restored setup pose cannot be mistaken for one left
    // by an animation.
    hand->transform()->SetLocalPosition({1, 1, 0});
    GameObject* look = scene.CreateObject("Look", hand);
    open = scene.CreateObject("Open", look);
    // Inactive in the setup pose, so the slot shows "Open" until an animation changes it.
    pressed = scene.CreateObject("Pressed", look, false);
    skeleton = root->AddComponent<SkeletonAnimation>();
    std::string error;
    skeleton->skeletonData.path = "anim/test_finger";
    skeleton->skeletonData.value = ParseSkeletonData(kFinger, error);
    ASSERT_TRUE(skeleton->valid()) << error;
  }
  void TearDown() override {
    // The sink captures the fixture, so it has to go before the fixture does.
    Log::RemoveSink(sink);
    Log::SetStderr(true);
  }
  // Run(0) makes no frame at all; Run(0.5f) makes four.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) scene.Frame(kFrame);
  }
  Vec3 handPosition() const { return hand->transform()->localPosition(); }
  // Joins the names of the active objects: empty when none is shown, and "OpenPressed" if the slot
  // ever showed both.
  std::string shown() const {
    return std::string(open->activeSelf() ? "Open" : "") + (pressed->activeSelf() ? "Pressed" : "");
  }

  Scene scene;
  GameObject* hand = nullptr;
  GameObject* open = nullptr;
  GameObject* pressed = nullptr;
  SkeletonAnimation* skeleton = nullptr;
  std::vector<std::string> errors;
  int sink = 0;
};

TEST_F(SkeletonTest, KeyframesAndFramesFollowTheTrackTime) {
  struct Sample {
    float at;  // seconds after SetAnimation
    Vec3 position;
    float rotation, scaleY;
    const char* shown;
  };
  // At 0.875 the rotation is 0.875 * 90 = 78.75. Scale y is three quarters of the way from 1 at
  // 0.5 to 3 at 1, so 2.5, while the position stays on its stepped key until time 1.
  const Sample samples[] = {
      {0, {0, 0, 0}, 0, 1, "Open"},            // before the first scale key: its value
      {0.25f, {0, -1, 0}, 22.5f, 1, "Open"},   // half way to the second key
      {0.5f, {0, -2, 0}, 45, 1, "Pressed"},    // one frame at a time
      {0.875f, {4, -2, 0}, 78.75f, 2.5f, ""},  // stepped key holds; null shows none
      {1.5f, {8, 0, 0}, 90, 3, ""},            // held at the end
  };
  skeleton->SetAnimation(0, "press", false);
  float elapsed = 0;
  for (const Sample& s : samples) {
    // Run gets the difference from the last sample, as the track goes on between them. The first
    // one makes no frame, so SetAnimation itself must already have posed the hand.
    Run(s.at - elapsed);
    elapsed = s.at;
    SCOPED_TRACE(s.at);
    EXPECT_NEAR(handPosition().x, s.position.x, 1e-4);
    EXPECT_NEAR(handPosition().y, s.position.y, 1e-4);
    EXPECT_NEAR(hand->transform()->localEulerAngles().z, s.rotation, 1e-3);
    EXPECT_NEAR(hand->transform()->localScale().y, s.scaleY, 1e-4);
    EXPECT_EQ(shown(), s.shown);
  }
}

TEST_F(SkeletonTest, OnceCompletesOnceLoopCompletesEveryPass) {
  struct Case {
    bool loop;
    float runFor;
    int completions;
    float animationTime;
  };
  // "wave" has no duration of its own and ends with its last key at 0.5. Looped for 1.375 s, it
  // makes two full passes and is 0.375 into the third. "press" lasts 1 s, completes once and stays
  // there.
  for (const Case& c : {Case{false, 2.5f, 1, 0.5f}, Case{true, 1.375f, 2, 0.375f}}) {
    SCOPED_TRACE(c.loop);
    int completions = 0;
    auto entry = skeleton->SetAnimation(0, c.loop ? "wave" : "press", c.loop);
    ASSERT_NE(entry, nullptr);
    entry->onComplete = [&](TrackEntry&) { ++completions; };
    Run(c.runFor);
    EXPECT_EQ(completions, c.completions);
    // A looping entry reports each pass through onComplete but never counts as complete.
    EXPECT_EQ(entry->complete, !c.loop);
    EXPECT_FLOAT_EQ(entry->animationTime(), c.loop ? c.animationTime : 1.0f);
  }
  // The pose left by the looped case: 0.375 of 0.5 towards 30 degrees is 22.5.
  EXPECT_NEAR(hand->transform()->localEulerAngles().z, 0.375f / 0.5f * 30, 1e-3);
}

TEST_F(SkeletonTest, CompletionMayStartTheNextAnimation) {
  auto entry = skeleton->SetAnimation(0, "wave", false);
  // The handler replaces the track's entry while that entry is being finished, so the update must
  // not put the old one back or drop the new one.
  entry->onComplete = [this](TrackEntry&) { skeleton->SetAnimation(0, "press", false); };
  Run(0.5f);
  ASSERT_NE(skeleton->GetCurrent(0), nullptr);
  EXPECT_EQ(skeleton->GetCurrent(0)->animationName(), "press");
  EXPECT_EQ(shown(), "Open");
}

TEST_F(SkeletonTest, TimeScaleZeroFreezesThePose) {
  skeleton->SetAnimation(0, "press", true);
  Run(0.25f);
  skeleton->timeScale = 0;
  Run(1);
  EXPECT_FLOAT_EQ(skeleton->GetCurrent(0)->trackTime, 0.25f);
  EXPECT_NEAR(handPosition().y, -1, 1e-4);
  // The scale multiplies the frame time: 0.125 s at 2 adds 0.25 to the 0.25 where the track was
  // held.
  skeleton->timeScale = 2;
  Run(0.125f);
  EXPECT_FLOAT_EQ(skeleton->GetCurrent(0)->trackTime, 0.5f);
}

TEST_F(SkeletonTest, ClearTrackKeepsThePoseSetupPoseRestoresIt) {
  skeleton->SetAnimation(0, "press", false);
  Run(0.5f);
  // Clearing removes the entry but writes nothing to the objects, so the hand stays at the 0.5 s
  // pose until SetToSetupPose.
  skeleton->ClearTrack(0);
  EXPECT_EQ(skeleton->GetCurrent(0), nullptr);
  Run(0.5f);
  EXPECT_NEAR(handPosition().y, -2, 1e-4);
  EXPECT_EQ(shown(), "Pressed");
  skeleton->SetToSetupPose();
  EXPECT_NEAR(handPosition().x, 1, 1e-4);
  EXPECT_NEAR(handPosition().y, 1, 1e-4);
  EXPECT_NEAR(hand->transform()->localEulerAngles().z, 0, 1e-4);
  EXPECT_EQ(shown(), "Open");
}

TEST_F(SkeletonTest, UnknownAnimationIsOneErrorLineAndLeavesTheTrack) {
  auto playing = skeleton->SetAnimation(0, "wave", true);
  Run(0.25f);
  // A failed SetAnimation returns null and leaves the running entry alone; it goes on from 0.25 to
  // 0.375 below.
  EXPECT_EQ(skeleton->SetAnimation(0, "dance", false), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"dance\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("Finger"), std::string::npos) << errors[0];
  EXPECT_EQ(skeleton->GetCurrent(0), playing);
  Run(0.125f);
  EXPECT_FLOAT_EQ(playing->trackTime, 0.375f);
}

TEST_F(SkeletonTest, StartAnimationAndLoopFlagFromTheComponent) {
  GameObject* other = scene.CreateObject("Other");
  // The names matter: parts and slots are found by their path below the component's object, here
  // "Hand" and "Hand/Look".
  scene.CreateObject("Hand", other);
  GameObject* look = scene.CreateObject("Look", other->FindChild("Hand"));
  scene.CreateObject("Open", look);
  scene.CreateObject("Pressed", look);
  auto* s = other->AddComponent<SkeletonGraphic>();
  s->skeletonData = skeleton->skeletonData;
  s->animationName = "wave";
  s->loop = true;
  scene.Frame(kFrame);  // Start sets it
  ASSERT_NE(s->GetCurrent(0), nullptr);
  EXPECT_EQ(s->GetCurrent(0)->animationName(), "wave");
  EXPECT_TRUE(s->GetCurrent(0)->loop);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace eng
