#include "hand/hint/tutorial.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/level/level_content.h"
#include "core/register_core.h"
#include "engine/anim/register_anim.h"
#include "engine/platform/input.h"
#include "engine/prefab/instantiate.h"
#include "engine/prefab/template.h"
#include "engine/scene/scene.h"
#include "hand/register_hand.h"

namespace {

constexpr float kTutorialFrame = 1.0f / 60;
constexpr float kTolerance = 1.5f * kTutorialFrame;

// A level with a pointer, the finger graphic below it, and a two-point path beside it: press
// at P0, drag 3 units to P1 at 6 units per second.
const char* const kLevel = R"({
  "name": "Level",
  "components": [{"type": "LevelContent", "ObjHint": "Hint", "stt": "Stt"}],
  "children": [
    {"name": "Hint"},
    {"name": "Stt"},
    {"name": "P0", "transform": {"position": [0, 0]}},
    {"name": "P1", "transform": {"position": [3, 0]}},
    {"name": "Pointer", "active": false,
     "components": [{"type": "Tutorial", "posMove": ["P0", "P1"], "speednow": 6,
                     "animMe": "Pointer/Graphic"}],
     "children": [
       {"name": "Graphic",
        "components": [{"type": "SkeletonAnimation", "skeletonData": "anim/finger"}],
        "children": [
          {"name": "Finger", "children": [{"name": "Open"}, {"name": "Pressed"}]},
          {"name": "Ripple", "children": [{"name": "Ring"}]}
        ]}
     ]}
  ]
})";

struct Sample {
  float time;
  bool shown;
  std::string animation;
  eng::Vec3 position;
};

class TutorialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCore(registry);
    RegisterHand(registry);
    eng::RegisterAnimComponents(registry);
    std::string error;
    auto t = eng::Template::Parse(kLevel, "tutorial.json", "Level", error);
    ASSERT_TRUE(t) << error;
    root = eng::Instantiate(*t, scene, nullptr, registry);
    ASSERT_TRUE(root) << "instantiation failed";
    pointer = root->FindChild("Pointer");
    graphic = root->FindChild("Pointer/Graphic");
    skeleton = graphic->GetComponent<eng::SkeletonAnimation>();
  }
  // Runs the scene for the given seconds, noting what the pointer showed after each frame.
  void Run(float seconds) {
    int frames = static_cast<int>(seconds / kTutorialFrame + 0.5f);
    for (int i = 0; i < frames; ++i) {
      scene.Frame(kTutorialFrame);
      auto current = skeleton->GetCurrent(0);
      samples.push_back({static_cast<float>(scene.clock().time), graphic->activeSelf(),
                         current ? current->animationName() : "",
                         pointer->transform()->position()});
    }
  }
  // Time of the first sample from `after` on that matches.
  template <class Pred>
  float FirstTime(float after, Pred pred) const {
    for (const Sample& s : samples) {
      if (s.time >= after && pred(s)) return s.time;
    }
    return -1;
  }

  eng::ComponentRegistry registry;
  eng::Scene scene;
  eng::GameObject* root = nullptr;
  eng::GameObject* pointer = nullptr;
  eng::GameObject* graphic = nullptr;
  eng::SkeletonAnimation* skeleton = nullptr;
  std::vector<Sample> samples;
};

TEST_F(TutorialTest, PressesDragsReleasesAndStartsOver) {
  float start = static_cast<float>(scene.clock().time);
  pointer->SetActive(true);
  Run(6);

  // Hidden for 0.3 s, then pressed at P0.
  float press = FirstTime(start, [](const Sample& s) { return s.shown; });
  EXPECT_NEAR(press - start, 0.3f, kTolerance);
  EXPECT_EQ(FirstTime(start, [](const Sample& s) { return s.animation == "click"; }), press);
  // Held still at P0 for 0.85 s, then dragged to P1 at 6 units per second (0.5 s).
  float moving = FirstTime(press, [](const Sample& s) { return s.position.x > 0; });
  EXPECT_NEAR(moving - press, 0.85f, kTolerance);
  float release = FirstTime(press, [](const Sample& s) { return s.animation == "release"; });
  EXPECT_NEAR(release - moving, 0.5f, 3 * kTutorialFrame);
  for (const Sample& s : samples) {
    if (s.time >= press && s.time < release) {
      EXPECT_TRUE(s.shown) << s.time;
    }
  }
  EXPECT_NEAR(FirstTime(release, [](const Sample& s) { return s.position.x > 2.95f; }), release,
              kTolerance);
  // Shown 0.6 s after the release, hidden 1 s, then the press again back at P0.
  float hidden = FirstTime(release, [](const Sample& s) { return !s.shown; });
  EXPECT_NEAR(hidden - release, 0.6f, kTolerance);
  float again = FirstTime(hidden, [](const Sample& s) { return s.animation == "click"; });
  EXPECT_NEAR(again - hidden, 1.0f, kTolerance);
  auto atAgain = FirstTime(hidden, [](const Sample& s) { return s.shown; });
  EXPECT_EQ(atAgain, again);
  for (const Sample& s : samples) {
    if (s.time == again) {
      EXPECT_EQ(s.position, (eng::Vec3{0, 0, 0}));
    }
  }
}

TEST_F(TutorialTest, ReactivationMidDragRestartsFromThePress) {
  pointer->SetActive(true);
  Run(1.4f);  // pressed at 0.3 s, dragging since 1.15 s
  ASSERT_GT(pointer->transform()->position().x, 0.5f);
  pointer->SetActive(false);
  Run(0.5f);
  samples.clear();
  float start = static_cast<float>(scene.clock().time);
  pointer->SetActive(true);
  Run(1.5f);

  ASSERT_FALSE(samples.empty());
  EXPECT_FALSE(samples.front().shown);
  EXPECT_EQ(samples.front().position, (eng::Vec3{0, 0, 0}));
  float press = FirstTime(start, [](const Sample& s) { return s.shown; });
  EXPECT_NEAR(press - start, 0.3f, kTolerance);
  // The drag of the dropped cycle does not carry on: the pointer waits at P0 until 0.85 s
  // after the new press.
  float moving = FirstTime(start, [](const Sample& s) { return s.position.x > 0; });
  EXPECT_NEAR(moving - press, 0.85f, kTolerance);
}

// The player's finger on the screen stops the demonstration: hidden while it is down, and a
// new cycle from the press once it lifts, whether it went down mid-drag or while hidden.
TEST_F(TutorialTest, WaitsHiddenWhileTheFingerIsDownAndStartsOverAfter) {
  for (float downAt : {1.4f, 0.1f}) {
    SCOPED_TRACE(downAt);
    pointer->SetActive(false);
    samples.clear();
    eng::Input::Reset();
    pointer->SetActive(true);
    Run(downAt);
    eng::Input::SetButton(0, true);
    Run(3);
    for (const Sample& s : samples) {
      if (s.time > samples.back().time - 3 + kTutorialFrame) {
        EXPECT_FALSE(s.shown) << s.time;
      }
    }
    eng::Input::SetButton(0, false);
    // From the first frame after the lift (the last held one has the same time).
    float lifted = static_cast<float>(scene.clock().time) + kTutorialFrame / 2;
    Run(1.5f);
    float press = FirstTime(lifted, [](const Sample& s) { return s.shown; });
    EXPECT_NEAR(press - lifted, 0.3f, kTolerance);
    for (const Sample& s : samples) {
      if (s.time == press) {
        EXPECT_EQ(s.position, (eng::Vec3{0, 0, 0}));
      }
    }
    float moving = FirstTime(lifted, [](const Sample& s) { return s.position.x > 0; });
    EXPECT_NEAR(moving - press, 0.85f, kTolerance);
  }
  eng::Input::Reset();
}

// Nothing to demonstrate in a decided level (the popup shows it) or in the capture copy (the
// share picture): the finger stays hidden, also when something activates the pointer again.
TEST_F(TutorialTest, HiddenInADecidedLevelAndInTheCaptureCopy) {
  auto* level = root->GetComponent<LevelContent>();
  ASSERT_TRUE(level);
  for (bool copy : {false, true}) {
    SCOPED_TRACE(copy ? "capture copy" : "decided level");
    level->BlockLv = !copy;
    level->isCaptureLevel = copy;
    pointer->SetActive(false);
    samples.clear();
    pointer->SetActive(true);
    Run(3);
    ASSERT_FALSE(samples.empty());
    for (const Sample& s : samples) EXPECT_FALSE(s.shown) << s.time;
  }
}

}  // namespace
