/*
 * Checks the tween engine of a scene: timing, start values, callbacks, loops, killing and
 * restarting. A test makes tweens through Tweens::Of, steps the scene by 0.1 s unless it says
 * otherwise, and reads the driven value or the journal. Tweens move only inside Scene::Frame; Kill
 * with completion and Restart are the exceptions, as they write the value at once. Tweens on a
 * plain variable pass a null target, so no object's end stops them.
 */
#include "engine/tween/tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

using Journal = std::vector<std::string>;

// A value inside a component, so that a tween's getter and setter depend on the life of their
// target.
class Holder : public Component {
 public:
  float value = 0;
};

class TweensTest : public ::testing::Test {
 protected:
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) scene_.Frame(dt);
  }
  Transform* NewTransform(const char* name = "T") { return scene_.CreateObject(name)->transform(); }

  Journal journal_;
  Scene scene_;
  // Bound from scene_, so it has to stay declared after it.
  Tweens& tweens_ = Tweens::Of(scene_);
};

TEST_F(TweensTest, MovesWithTheDefaultEaseAndLandsExactly) {
  Transform* t = NewTransform();
  tweens_.Move(t, {10, 0, 0}, 1.0f);
  Frames(5);
  // Out-quad at 0.5 is 1 - 0.5^2 = 0.75, times 10.
  EXPECT_NEAR(t->position().x, 7.5f, 1e-4f);  // out-quad at half way
  Frames(5);
  // Compared exactly: the last step has to write the end value itself, free of rounding from ten
  // steps of 0.1.
  EXPECT_EQ(t->position(), (Vec3{10, 0, 0}));
  EXPECT_EQ(tweens_.activeCount(), 0u);  // killed on completion by default
}

TEST_F(TweensTest, EachTransformTweenDrivesItsOwnProperty) {
  GameObject* parent = scene_.CreateObject("P");
  parent->transform()->SetPosition({100, 0, 0});
  Transform* t = scene_.CreateObject("C", parent)->transform();
  tweens_.MoveLocal(t, {0, 4, 0}, 0.4f).SetEase(Ease::Linear);
  tweens_.Scale(t, 2.0f, 0.4f).SetEase(Ease::Linear);
  tweens_.Rotate(t, Vec3{0, 0, 90}, 0.4f).SetEase(Ease::Linear);
  Frames(2);
  EXPECT_NEAR(t->localPosition().y, 2, 1e-4f);
  EXPECT_NEAR(t->localScale().x, 1.5f, 1e-4f);
  EXPECT_NEAR(t->eulerAngles().z, 45, 1e-3f);
  Frames(2);
  // The local move ends at y = 4 and the parent adds its x of 100, so the two spaces can't be
  // mixed up unnoticed.
  EXPECT_EQ(t->position(), (Vec3{100, 4, 0}));
  EXPECT_EQ(t->localScale(), (Vec3{2, 2, 2}));
  EXPECT_NEAR(t->eulerAngles().z, 90, 1e-3f);
}

TEST_F(TweensTest, CompletesOnTheFirstFrameThatReachesItsDuration) {
  int64_t completedAt = -1;
  float value = 0;
  scene_.Frame(1.0f / 60);
  tweens_
      .To<float>(
          nullptr, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f)
      .OnComplete([&] { completedAt = scene_.clock().frameCount; });
  Frames(40, 1.0f / 60);
  // 0.5 s at 1/60 takes 30 frames, the first of which is frame 2.
  EXPECT_EQ(completedAt, 31);  // made in frame 1, counts from frame 2
  EXPECT_EQ(value, 1.0f);
}

TEST_F(TweensTest, DelayWaitsAndTheStartValueIsReadWhenTheMotionBegins) {
  Transform* t = NewTransform();
  tweens_.Move(t, {10, 0, 0}, 0.2f).SetDelay(0.3f).SetEase(Ease::Linear);
  Frames(2);
  t->SetPosition({4, 0, 0});  // moved during the delay: the tween starts from here
  // One frame ends the 0.3 s delay and the next is half of the 0.2 s motion: 4 + 6 * 0.5 = 7. A
  // start value read when the tween was made would give 5.
  Frames(2);
  EXPECT_NEAR(t->position().x, 7, 1e-4f);
  Frames(1);
  EXPECT_EQ(t->position().x, 10);
}

TEST_F(TweensTest, ATweenWhoseTargetIsDestroyedDropsSilently) {
  GameObject* o = scene_.CreateObject("O");
  Holder* h = o->AddComponent<Holder>();
  int updates = 0;
  bool completed = false;
  tweens_
      .To<float>(
          h, [h] { return h->value; }, [h](float v) { h->value = v; }, 1.0f, 1.0f)
      .OnUpdate([&] { ++updates; })
      .OnComplete([&] { completed = true; });
  Tween& move = tweens_.Move(o->transform(), {1, 1, 0}, 1.0f);
  // The handle can be asked after the tween is gone, which a plain reference to it doesn't allow.
  TweenHandle handle = move;
  Frames(3);
  EXPECT_EQ(updates, 3);
  scene_.Destroy(o);
  Frames(1);  // the object lives to the end of this frame
  EXPECT_EQ(updates, 4);
  Frames(20);  // the setters would write into freed memory here (the sanitizer build sees it)
  EXPECT_EQ(updates, 4);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(handle);
  EXPECT_EQ(tweens_.activeCount(), 0u);
}

TEST_F(TweensTest, KillByTargetStopsOnlyThatTargetsTweens) {
  Transform* a = NewTransform("A");
  Transform* b = NewTransform("B");
  bool aCompleted = false;
  tweens_.Move(a, {10, 0, 0}, 1.0f).OnComplete([&] { aCompleted = true; });
  tweens_.Scale(a, 3.0f, 1.0f);
  tweens_.Move(b, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
  Frames(2);
  Vec3 stoppedAt = a->position();
  EXPECT_TRUE(tweens_.IsTweening(a));
  // Returns how many tweens it stopped, here the move and the scale. Without completion the value
  // stays where it is and OnComplete isn't called.
  EXPECT_EQ(tweens_.Kill(a), 2);
  EXPECT_FALSE(tweens_.IsTweening(a));
  Frames(10);
  EXPECT_EQ(a->position(), stoppedAt);
  EXPECT_FALSE(aCompleted);
  EXPECT_EQ(b->position().x, 10);
}

TEST_F(TweensTest, KillWithCompleteJumpsToTheEndsInOrder) {
  Transform* a = NewTransform("A");
  // The delay of 5 s is far from over at the kill, yet completing still has to jump to the end and
  // call back, ahead of the scale made after it.
  tweens_.Move(a, {10, 0, 0}, 1.0f).SetDelay(5).OnComplete([&] { journal_.push_back("move"); });
  tweens_.Scale(a, 3.0f, 1.0f).OnComplete([&] { journal_.push_back("scale"); });
  Frames(1);
  EXPECT_EQ(tweens_.Kill(a, true), 2);
  EXPECT_EQ(journal_, (Journal{"move", "scale"}));
  EXPECT_EQ(a->position(), (Vec3{10, 0, 0}));  // even one still in its delay
  EXPECT_EQ(a->localScale(), (Vec3{3, 3, 3}));
  Frames(3);
  // More frames must not bring a second completion.
  EXPECT_EQ(journal_.size(), 2u);
}

TEST_F(TweensTest, CallbacksComeInTheOrderTweensWereMade) {
  float x = 0;
  // The tween callbacks run after this lambda has returned, so they hold the name by value.
  auto timer = [&](const char* name, float seconds) {
    tweens_
        .To<float>(
            nullptr, [&] { return x; }, [&](float v) { x = v; }, 1.0f, seconds)
        .OnUpdate([this, name] { journal_.push_back(std::string(name) + " update"); })
        .OnComplete([this, name] {
          journal_.push_back(std::string(name) + " complete");
          // Made during the tween pass: waits for the next frame.
          tweens_.To<float>(
              nullptr, [] { return 0.0f; }, [this](float) { journal_.push_back("late"); }, 1, 0.1f);
        });
  };
  timer("a", 0.2f);
  timer("b", 0.1f);
  timer("c", 0.2f);
  // "b" ends in frame 1 and makes a follow-up tween, which has its only step in frame 2, behind
  // the older ones. The follow-ups of "a" and "c" are made in frame 2 and step in frame 3.
  Frames(2);
  EXPECT_EQ(journal_, (Journal{"a update", "b update", "b complete", "c update",  // frame 1
                               "a update", "a complete", "c update", "c complete", "late"}));
  journal_.clear();
  Frames(1);
  EXPECT_EQ(journal_, (Journal{"late", "late"}));
}

TEST_F(TweensTest, LoopsRestartAndYoyo) {
  float restart = 0;
  float yoyo = 0;
  tweens_
      .To<float>(
          nullptr, [&] { return restart; }, [&](float v) { restart = v; }, 1.0f, 0.4f)
      .SetEase(Ease::Linear)
      .SetLoops(-1);
  bool yoyoDone = false;
  tweens_
      .To<float>(
          nullptr, [&] { return yoyo; }, [&](float v) { yoyo = v; }, 1.0f, 0.4f)
      .SetEase(Ease::Linear)
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete([&] { yoyoDone = true; });
  // 0.6 s is one pass of 0.4 s plus half of another. The restarting tween is at 0.5 on its way up
  // again, the yoyo at 0.5 on its way down.
  Frames(6);
  EXPECT_NEAR(restart, 0.5f, 1e-4f);
  EXPECT_NEAR(yoyo, 0.5f, 1e-4f);  // on its way back
  Frames(2);
  EXPECT_TRUE(yoyoDone);
  // An even number of yoyo passes ends on the start value, at 0.8 s here.
  EXPECT_EQ(yoyo, 0);
  EXPECT_EQ(tweens_.activeCount(), 1u);  // the endless one
}

TEST_F(TweensTest, CustomCurveReplacesTheEase) {
  float x = 0;
  tweens_
      .To<float>(
          nullptr, [&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f)
      .SetEase(AnimationCurve::Linear({{0, 0}, {0.5f, 1}, {1, 1}}));
  Frames(3);
  // At 0.3 s the curve lies between (0, 0) and (0.5, 1), at 0.6, and the end value of 10 scales
  // that to 6.
  EXPECT_NEAR(x, 6, 1e-4f);
}

TEST_F(TweensTest, UnscaledTweensRunWhileGameTimeIsFrozen) {
  float scaled = 0;
  float unscaled = 0;
  tweens_.To<float>(
      nullptr, [&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.2f);
  tweens_
      .To<float>(
          nullptr, [&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 0.2f)
      .SetUnscaled(true);
  // Frozen before the first frame, so the scaled tween gains no time at all while the other needs
  // two of the three frames.
  scene_.clock().timeScale = 0;
  Frames(3);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(unscaled, 1);
}

TEST_F(TweensTest, RestartRewindsAKeptTween) {
  Transform* t = NewTransform();
  // Without auto-kill the tween stays in the active list after it completes, so the reference can
  // still be used for Restart.
  Tween& tween = tweens_.Move(t, {10, 0, 0}, 0.2f).SetAutoKill(false).SetEase(Ease::Linear);
  int completions = 0;
  tween.OnComplete([&] { ++completions; });
  Frames(3);
  EXPECT_TRUE(tween.completed());
  EXPECT_EQ(tweens_.activeCount(), 1u);
  tween.Restart();
  // Checked before another frame runs: Restart writes the start value back by itself.
  EXPECT_EQ(t->position().x, 0);
  Frames(1);
  EXPECT_NEAR(t->position().x, 5, 1e-4f);
  Frames(1);
  // One completion per run. The third frame of the first run came after its end and added none.
  EXPECT_EQ(completions, 2);
}

}  // namespace
}  // namespace eng
