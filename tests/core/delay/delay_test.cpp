/*
 * Checks two ways of calling an action after a time. TaskUtil::Delay runs a routine on a component
 * and is lost when that component or its object goes away, whereas Utility::Delay runs a tween
 * with no owner and fires regardless. Each test starts a delay, runs 1/60 s frames and compares
 * the frame in which the action ran with the one computed from the delay, or checks that it never
 * ran.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/delay/task_util.h"
#include "core/delay/utility.h"
#include "engine/core/log.h"

namespace {

class Mon : public eng::Component {
 public:
  int touched = 0;
};

class DelayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetStderr(false);
    // The sink captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed. It keeps error lines alone, which lets a test demand that there were none.
    sink_ = eng::Log::AddSink([this](eng::LogLevel level, const std::string& line) {
      if (level == eng::LogLevel::Error) errors_.push_back(line);
    });
    object_ = scene_.CreateObject("Level");
    mon_ = object_->AddComponent<Mon>();
  }
  void TearDown() override {
    eng::Log::RemoveSink(sink_);
    eng::Log::SetStderr(true);
  }
  // Runs 1/60 s frames until fired is set (or a limit); returns the frame it was set in.
  int64_t FrameOf(const bool& fired, int limit = 400) {
    for (int i = 0; i < limit && !fired; ++i) scene_.Frame(1.0f / 60);
    // -1 tells a timeout apart from a real frame number.
    return fired ? scene_.clock().frameCount : -1;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene_.Frame(1.0f / 60);
  }

  std::vector<std::string> errors_;
  eng::Scene scene_;
  eng::GameObject* object_ = nullptr;
  Mon* mon_ = nullptr;
  int sink_ = 0;
};

TEST_F(DelayTest, BothFireOnTheFirstFramePastTheirTime) {
  for (float time : {0.05f, 0.3f, 0.5f, 1.0f, 1.8f, 4.0f}) {
    int64_t byTask = -1;
    int64_t byTween = -1;
    const int64_t start = scene_.clock().frameCount;
    TaskUtil::Delay(
        mon_, [&] { byTask = scene_.clock().frameCount; }, time);
    Utility::Delay([&] { byTween = scene_.clock().frameCount; }, time);
    // The longest delay, 4 s, needs 240 frames, so each case ends before the next one starts.
    Frames(250);
    // 0.3 s is 18 frames. Taking off 1e-3 before rounding up keeps a float product a hair above 18
    // from becoming 19.
    const int64_t expected = start + static_cast<int64_t>(std::ceil(time * 60 - 1e-3));
    EXPECT_EQ(byTask, expected) << time;
    EXPECT_EQ(byTween, expected) << time;
  }
}

// The handle stays running for the 6 frames of 0.1 s although there is nothing to call, and it
// ends without an error.
TEST_F(DelayTest, NullActionIsATimedNoOp) {
  eng::RoutineHandle h = TaskUtil::Delay(mon_, nullptr, 0.1f);
  EXPECT_TRUE(eng::Routines::Of(scene_).IsRunning(h));
  Frames(7);
  EXPECT_FALSE(eng::Routines::Of(scene_).IsRunning(h));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(DelayTest, TaskDelayVanishesWithItsOwner) {
  struct Case {
    const char* what;
    void (*end)(eng::Scene&, eng::GameObject*, Mon*);
    bool fires;
  };
  // Deactivating the object ends the delay for good, even if it is activated again at once.
  // Disabling just the component does not stop it.
  const Case cases[] = {
      {"destroy object", [](eng::Scene& s, eng::GameObject* o, Mon*) { s.Destroy(o); }, false},
      {"destroy component", [](eng::Scene& s, eng::GameObject*, Mon* m) { s.Destroy(m); }, false},
      {"deactivate and reactivate",
       [](eng::Scene&, eng::GameObject* o, Mon*) {
         o->SetActive(false);
         o->SetActive(true);
       },
       false},
      {"disable component", [](eng::Scene&, eng::GameObject*, Mon* m) { m->SetEnabled(false); },
       true},
  };
  for (const Case& c : cases) {
    eng::Scene scene;
    eng::GameObject* o = scene.CreateObject("Level");
    Mon* m = o->AddComponent<Mon>();
    bool fired = false;
    TaskUtil::Delay(
        m, [&] { fired = true; }, 1.0f);
    // The change comes at 0.5 s, half way through the delay; the 120 frames after it run far past
    // the 1 s mark.
    for (int i = 0; i < 30; ++i) scene.Frame(1.0f / 60);
    c.end(scene, o, m);
    for (int i = 0; i < 120; ++i) scene.Frame(1.0f / 60);
    EXPECT_EQ(fired, c.fires) << c.what;
  }
}

TEST_F(DelayTest, DeactivatedOwnersDelayDoesNotRunWhenActivatedAgainLater) {
  bool fired = false;
  TaskUtil::Delay(
      mon_, [&] { fired = true; }, 0.5f);
  Frames(10);
  object_->SetActive(false);
  Frames(60);
  object_->SetActive(true);
  // Twice the whole delay, so neither a resumed nor a restarted wait could still be pending.
  Frames(60);
  EXPECT_FALSE(fired);
}

TEST_F(DelayTest, IEDelayWaitsUntilStartedAndCannotBeReset) {
  bool fired = false;
  eng::Routine r = TaskUtil::IEDelay(0.1f, [&] { fired = true; });
  // These 0.5 s do not count towards the 0.1 s wait, which begins at StartRoutine below and ends
  // on the sixth frame after it. The refused Reset leaves the routine fit to be started.
  Frames(30);
  EXPECT_FALSE(fired);
  EXPECT_FALSE(r.Reset());
  EXPECT_EQ(errors_, (std::vector<std::string>{"not supported"}));
  eng::StartRoutine(mon_, std::move(r));
  Frames(5);
  EXPECT_FALSE(fired);
  Frames(1);
  EXPECT_TRUE(fired);
}

TEST_F(DelayTest, UtilityDelayFiresAfterItsSchedulerIsGoneAndLeavesItAlone) {
  // The scheduler keeps a weak reference and tests it, as every caller must.
  eng::Ref<Mon> self = mon_;
  bool fired = false;
  Utility::Delay(
      [self, &fired] {
        fired = true;
        if (Mon* m = self.get()) ++m->touched;
      },
      0.5f);
  Frames(5);
  scene_.Destroy(object_);
  // Frame 30 is 0.5 s from the call, so destroying the object at frame 5 neither shifts nor
  // cancels the delay. The action writes to the local fired by reference, so it has to run before
  // the test returns.
  EXPECT_EQ(FrameOf(fired), 30);
  EXPECT_FALSE(self);
}

// Unlike TaskUtil::Delay, which accepts a null action and waits, this reports an error, returns a
// false handle and leaves no tween behind.
TEST_F(DelayTest, UtilityDelayWithoutAnActionIsRefused) {
  EXPECT_FALSE(Utility::Delay(nullptr, 0.1f));
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_EQ(eng::Tweens::Of(scene_).activeCount(), 0u);
}

}  // namespace
