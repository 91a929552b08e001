/*
 * Checks when coroutine routines resume within the scene's frames, and when they are dropped
 * instead. Tests start a routine on an owner component, step the scene with a fixed dt, and
 * compare a journal of strings or a frame number with the expected one. A FrameGuard inside a
 * coroutine reports that its frame was really freed, which an unchanged journal alone can't show.
 * The last tests put Invoke and InvokeRepeating through the same ownership rules. Expected frames
 * follow from wait divided by dt, so changing a default dt shifts them.
 */
#include "engine/time/routines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace eng {
namespace {

using Journal = std::vector<std::string>;

class Owner : public Component {};

// Writes its Update and LateUpdate into the journal, to place routine steps in the frame.
class FrameProbe : public Component {
 public:
  explicit FrameProbe(Journal* journal) : journal_(journal) {}
  void Update() override { journal_->push_back("Update"); }
  void LateUpdate() override { journal_->push_back("LateUpdate"); }

 private:
  Journal* journal_;
};

// Sets a flag when the routine's frame is freed.
struct FrameGuard {
  bool* freed;
  ~FrameGuard() { *freed = true; }
};

// The coroutine frame keeps only the pointers, so the scene and the counter must live until the
// routine resumes or is dropped.
Routine RecordAfter(float seconds, Scene* scene, int64_t* firedFrame) {
  co_await WaitSeconds{seconds};
  *firedFrame = scene->clock().frameCount;
}

// The text is taken by value so that the coroutine frame holds its own copy; a reference to the
// caller's temporary would dangle by the time the wait is over. The guard lives in the same frame,
// so it fires both on a normal end and when the routine is dropped during its wait.
Routine NoteAfter(float seconds, Journal* journal, std::string note, bool* freed) {
  FrameGuard guard{freed};
  co_await WaitSeconds{seconds};
  journal->push_back(note);
}

Routine Note(WaitSeconds wait, Journal* journal, std::string note) {
  co_await wait;
  journal->push_back(note);
}

class RoutinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Some tests provoke errors on purpose; they are collected through the sink instead of being
    // printed.
    Log::SetStderr(false);
    sink_ = Log::AddSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors_.push_back(line);
    });
    object_ = scene_.CreateObject("Owner");
    owner_ = object_->AddComponent<Owner>();
  }
  void TearDown() override {
    // The sink's lambda holds this fixture, so it has to go before the fixture does.
    Log::RemoveSink(sink_);
    Log::SetStderr(true);
  }
  void Frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) scene_.Frame(dt);
  }

  // These outlive the scene, whose teardown may still free routine frames that write to them.
  Journal journal_;
  bool freed_ = false;
  Journal errors_;
  Scene scene_;
  GameObject* object_ = nullptr;
  Owner* owner_ = nullptr;
  int sink_ = 0;
};

TEST_F(RoutinesTest, WaitSecondsGoesOnInTheFirstFrameThatReachesTheTime) {
  struct Case {
    float seconds;
    float dt;
    int64_t frame;
  };
  // The frame is the first whose summed time reaches the wait: 0.5 / 0.02 gives 25, while 0.21 s
  // at 0.1 is not reached at 0.2 and goes on in frame 3. A wait of 0 still takes one frame.
  const Case cases[] = {
      {0.5f, 1.0f / 60, 30},  {0.3f, 1.0f / 60, 18},  {1.0f, 1.0f / 60, 60},
      {0.25f, 1.0f / 60, 15}, {0.001f, 1.0f / 60, 1}, {0.0f, 1.0f / 60, 1},
      {0.5f, 0.02f, 25},      {0.2f, 0.1f, 2},        {0.21f, 0.1f, 3},
  };
  for (const Case& c : cases) {
    // A new scene per case, so frame numbers count from its own start.
    Scene scene;
    Owner* owner = scene.CreateObject("O")->AddComponent<Owner>();
    int64_t fired = -1;
    StartRoutine(owner, RecordAfter(c.seconds, &scene, &fired));
    // -1 means not fired yet; the 200 frames bound a routine that never resumes.
    for (int i = 0; i < 200 && fired < 0; ++i) scene.Frame(c.dt);
    EXPECT_EQ(fired, c.frame) << c.seconds << " s at dt " << c.dt;
  }
}

TEST_F(RoutinesTest, WaitCountsFromTheFrameItWasAskedIn) {
  Frames(5);
  int64_t fired = -1;
  StartRoutine(owner_, RecordAfter(0.5f, &scene_, &fired));
  Frames(40);
  // Asked in frame 5, plus 30 frames for 0.5 s at 1/60. The run goes on to frame 45, so a late
  // resume would show as a wrong number.
  EXPECT_EQ(fired, 35);
}

TEST_F(RoutinesTest, RunsAtOnceUpToItsFirstWait) {
  // The journal is a parameter, not a capture: a coroutine copies its parameters into its frame
  // but reaches captures through the lambda object, which would have to outlive it.
  auto body = [](Journal* j) -> Routine {
    j->push_back("first step");
    co_await NextFrame{};
    j->push_back("second step");
  };
  StartRoutine(owner_, body(&journal_));
  EXPECT_EQ(journal_, (Journal{"first step"}));
  Frames(1);
  EXPECT_EQ(journal_, (Journal{"first step", "second step"}));
}

TEST_F(RoutinesTest, DeactivatingTheOwnerDropsTheRoutineForGood) {
  bool freed = false;
  StartRoutine(owner_, NoteAfter(0.5f, &journal_, "fired", &freed));
  Frames(10);
  object_->SetActive(false);
  Frames(1);
  EXPECT_TRUE(freed);
  object_->SetActive(true);
  // The wait needed 30 frames and had 10 behind it, so 60 more would expose a routine that was
  // only paused.
  Frames(60);
  EXPECT_TRUE(journal_.empty());
}

TEST_F(RoutinesTest, DeactivatingAParentAndReactivatingInTheSameFrameStillDrops) {
  GameObject* parent = scene_.CreateObject("Parent");
  object_->SetParent(parent);
  bool freed = false;
  StartRoutine(owner_, NoteAfter(0.1f, &journal_, "fired", &freed));
  // No frame runs between the two calls, so a check of the active state made once per frame would
  // miss the change. The owner's own flag isn't touched either; the drop has to come down from the
  // parent.
  parent->SetActive(false);
  parent->SetActive(true);
  Frames(30);
  EXPECT_TRUE(journal_.empty());
  EXPECT_TRUE(freed);
}

TEST_F(RoutinesTest, DestroyingTheOwnerDropsTheRoutine) {
  bool freedA = false;
  bool freedB = false;
  GameObject* other = scene_.CreateObject("Other");
  StartRoutine(owner_, NoteAfter(0.1f, &journal_, "a", &freedA));
  StartRoutine(other->AddComponent<Owner>(), NoteAfter(0.1f, &journal_, "b", &freedB));
  scene_.Destroy(object_);  // at the end of this frame
  // One owner goes at the end of the frame, the other at once; both paths must free the routine
  // before its 6 frames are over.
  scene_.DestroyImmediate(other);
  Frames(30);
  EXPECT_TRUE(journal_.empty());
  EXPECT_TRUE(freedA);
  EXPECT_TRUE(freedB);
}

TEST_F(RoutinesTest, DestroyingOnlyTheOwnerComponentDropsItsRoutine) {
  bool freed = false;
  StartRoutine(owner_, NoteAfter(0.1f, &journal_, "fired", &freed));
  // The object stays alive here, so the routine's life is tied to the component and not just to
  // its object.
  scene_.Destroy(owner_);
  Frames(30);
  EXPECT_TRUE(journal_.empty());
  EXPECT_TRUE(freed);
}

TEST_F(RoutinesTest, DisablingTheComponentKeepsTheRoutine) {
  bool freed = false;
  StartRoutine(owner_, NoteAfter(0.1f, &journal_, "fired", &freed));
  owner_->SetEnabled(false);
  // 0.1 s at 1/60 is exactly 6 frames, so the disabled component doesn't delay the routine either.
  Frames(6);
  EXPECT_EQ(journal_, (Journal{"fired"}));
}

TEST_F(RoutinesTest, AnInactiveOrMissingOwnerStartsNothing) {
  object_->SetActive(false);
  bool freed = false;
  EXPECT_FALSE(StartRoutine(owner_, NoteAfter(0.1f, &journal_, "fired", &freed)));
  EXPECT_FALSE(StartRoutine(nullptr, NoteAfter(0.1f, &journal_, "fired", &freed)));
  // One error for the inactive owner and one for the null owner.
  EXPECT_EQ(errors_.size(), 2u);
  object_->SetActive(true);
  Frames(30);
  EXPECT_TRUE(journal_.empty());
}

TEST_F(RoutinesTest, RoutinesDueInTheSameFrameGoOnInStartOrder) {
  GameObject* second = scene_.CreateObject("Second");
  Owner* other = second->AddComponent<Owner>();
  StartRoutine(owner_, Note({0.2f}, &journal_, "first"));
  StartRoutine(other, Note({0.2f}, &journal_, "second"));
  // The first two need 0.2 / 0.05 = 4 frames. After 3 of them, a wait of one frame falls due
  // together with theirs, and the order must follow the starts, not the lengths.
  Frames(3, 0.05f);
  // Started later with a shorter wait, due in the same frame as the two above.
  StartRoutine(owner_, Note({0.05f}, &journal_, "third"));
  Frames(1, 0.05f);
  EXPECT_EQ(journal_, (Journal{"first", "second", "third"}));
}

TEST_F(RoutinesTest, EndOfFrameWaitsGoOnAfterLateUpdate) {
  object_->AddComponent<FrameProbe>(&journal_);
  auto body = [](Journal* j) -> Routine {
    j->push_back("start");
    co_await EndOfFrame{};
    j->push_back("end of frame 1");
    co_await EndOfFrame{};  // asked during the end of a frame: the next frame's end
    j->push_back("end of frame 2");
  };
  Frames(1);
  // Throws away the first frame's entries, so the journal opens with one whole frame before the
  // routine starts.
  journal_.clear();
  Frames(1);
  StartRoutine(owner_, body(&journal_));  // between frames: the end of the next frame
  Frames(2);
  EXPECT_EQ(journal_, (Journal{"Update", "LateUpdate", "start", "Update", "LateUpdate",
                               "end of frame 1", "Update", "LateUpdate", "end of frame 2"}));
}

TEST_F(RoutinesTest, EndOfFrameAskedDuringUpdateGoesOnThatFrame) {
  struct Asker : Component {
    Journal* j;
    int frames = 0;
    explicit Asker(Journal* journal) : j(journal) {}
    static Routine AtEnd(Journal* journal) {
      co_await EndOfFrame{};
      journal->push_back("end");
    }
    void Update() override {
      // Started from the first Update only, and before that Update is noted. "end" must still come
      // after the LateUpdate of the same frame.
      if (frames++ == 0) StartRoutine(this, AtEnd(j));
      j->push_back("Update");
    }
    void LateUpdate() override { j->push_back("LateUpdate"); }
  };
  object_->AddComponent<Asker>(&journal_);
  Frames(2);
  EXPECT_EQ(journal_, (Journal{"Update", "LateUpdate", "end", "Update", "LateUpdate"}));
}

// With 0 seconds no co_await is reached, so the routine runs to its end without suspending.
Routine Inner(Journal* j, float seconds) {
  j->push_back("inner begins");
  if (seconds > 0) co_await WaitSeconds{seconds};
  j->push_back("inner ends");
}

// Awaiting a Routine runs it as part of this one: the caller goes on in the very step in which the
// inner one ends.
Routine Outer(Journal* j, float innerSeconds, bool* freed) {
  FrameGuard guard{freed};
  j->push_back("outer begins");
  co_await Inner(j, innerSeconds);
  j->push_back("outer goes on");
  co_await WaitSeconds{0.1f};
  j->push_back("outer ends");
}

TEST_F(RoutinesTest, NestedRoutinesRunInsideTheirCaller) {
  bool freed = false;
  RoutineHandle h = StartRoutine(owner_, Outer(&journal_, 0.2f, &freed));
  EXPECT_EQ(journal_, (Journal{"outer begins", "inner begins"}));
  // The inner wait of 0.2 s ends in frame 4, and the outer goes on in that same frame. Its own 0.1
  // s then takes 2 more frames, and the one handle counts as running throughout.
  Frames(4, 0.05f);
  EXPECT_EQ(journal_.back(), "outer goes on");
  EXPECT_TRUE(Routines::Of(scene_).IsRunning(h));
  Frames(2, 0.05f);
  EXPECT_EQ(journal_,
            (Journal{"outer begins", "inner begins", "inner ends", "outer goes on", "outer ends"}));
  EXPECT_FALSE(Routines::Of(scene_).IsRunning(h));
  EXPECT_TRUE(freed);
}

TEST_F(RoutinesTest, ANestedRoutineThatNeverWaitsReturnsAtOnce) {
  // The outer routine is still in its last wait when the test ends, so its flag is the fixture's
  // and not a local.
  StartRoutine(owner_, Outer(&journal_, 0, &freed_));
  EXPECT_EQ(journal_, (Journal{"outer begins", "inner begins", "inner ends", "outer goes on"}));
}

TEST_F(RoutinesTest, ANestedChainIsDroppedWithItsOwner) {
  bool freed = false;
  StartRoutine(owner_, Outer(&journal_, 1.0f, &freed));
  Frames(2);
  object_->SetActive(false);
  // The guard sits in the outer frame while the inner one is waiting, so the flag shows that the
  // drop reaches the whole chain.
  Frames(1);
  EXPECT_TRUE(freed);
  object_->SetActive(true);
  Frames(120);
  EXPECT_EQ(journal_, (Journal{"outer begins", "inner begins"}));
}

TEST_F(RoutinesTest, StopRoutineAndStopAllRoutines) {
  bool freed[3] = {false, false, false};
  RoutineHandle a = StartRoutine(owner_, NoteAfter(0.1f, &journal_, "a", &freed[0]));
  StartRoutine(owner_, NoteAfter(0.1f, &journal_, "b", &freed[1]));
  Owner* other = scene_.CreateObject("Other")->AddComponent<Owner>();
  StartRoutine(other, NoteAfter(0.1f, &journal_, "c", &freed[2]));
  StopRoutine(a);
  StopRoutine(a);                // twice is harmless
  StopRoutine(RoutineHandle{});  // so is an empty handle
  // The first routine's frame is checked one scene frame after the stop, well before its 6 frames
  // are over.
  Frames(1);
  EXPECT_TRUE(freed[0]);
  StopAllRoutines(owner_);
  Frames(10);
  // "c" belongs to another owner, so StopAllRoutines leaves it to fire.
  EXPECT_EQ(journal_, (Journal{"c"}));
  EXPECT_TRUE(freed[1]);
}

TEST_F(RoutinesTest, ARoutineMayStopItself) {
  struct Self : Component {
    RoutineHandle handle;
    int steps = 0;
    static Routine Loop(Self* self) {
      for (;;) {
        // The first step runs inside StartRoutine, before the handle is assigned. The third comes
        // in frame 2, when it is set; the loop then goes on to its co_await and is not resumed.
        if (++self->steps == 3) StopRoutine(self->handle);
        co_await NextFrame{};
      }
    }
  };
  Self* self = object_->AddComponent<Self>();
  self->handle = StartRoutine(self, Self::Loop(self));
  Frames(10);
  EXPECT_EQ(self->steps, 3);
}

TEST_F(RoutinesTest, WaitUntilNextFrameAndUnscaledWaits) {
  bool open = false;
  auto body = [](Journal* j, bool* gate) -> Routine {
    co_await WaitUntil{[] { return true; }};  // holds already: no wait
    j->push_back("passed open gate");
    co_await WaitUntil{[gate] { return *gate; }};
    j->push_back("gate opened");
    co_await NextFrame{};
    j->push_back("next frame");
    co_await WaitSecondsUnscaled{0.1f};
    j->push_back("unscaled");
  };
  StartRoutine(owner_, body(&journal_, &open));
  EXPECT_EQ(journal_, (Journal{"passed open gate"}));
  Frames(5);
  // Nothing resumes at this assignment; the condition is looked at again in the next frame.
  open = true;
  Frames(1);
  EXPECT_EQ(journal_.back(), "gate opened");
  scene_.clock().timeScale = 0;  // game time stops; unscaled time does not
  Frames(1);
  EXPECT_EQ(journal_.back(), "next frame");
  // Half of the 0.1 s of unscaled time; the second frame of 0.05 completes it although game time
  // stands still.
  Frames(1, 0.05f);
  EXPECT_EQ(journal_.back(), "next frame");
  Frames(1, 0.05f);
  EXPECT_EQ(journal_.back(), "unscaled");
}

TEST_F(RoutinesTest, ScaledWaitsHoldWhileTimeIsFrozen) {
  bool freed = false;
  StartRoutine(owner_, NoteAfter(0.1f, &journal_, "fired", &freed));
  scene_.clock().timeScale = 0;
  Frames(60);
  EXPECT_TRUE(journal_.empty());
  scene_.clock().timeScale = 1;
  // The 60 frozen frames added nothing to the wait, so it still needs its full 6 frames.
  Frames(6);
  EXPECT_EQ(journal_, (Journal{"fired"}));
}

TEST_F(RoutinesTest, ResetIsNotSupported) {
  bool freed = false;
  Routine r = NoteAfter(0.1f, &journal_, "fired", &freed);
  // Reset refuses with a logged error and leaves the routine as it was, so it can still be
  // started.
  EXPECT_FALSE(r.Reset());
  EXPECT_EQ(errors_, (Journal{"not supported"}));
  StartRoutine(owner_, std::move(r));  // still usable afterwards
  Frames(6);
  EXPECT_EQ(journal_, (Journal{"fired"}));
}

TEST_F(RoutinesTest, InvokeAndInvokeRepeating) {
  std::vector<int64_t> once;
  std::vector<int64_t> repeated;
  Invoke(
      owner_, [&] { once.push_back(scene_.clock().frameCount); }, 0.15f);
  // First the delay, then the period: at 0.05 per frame the first call comes in frame 4 and the
  // others 2 frames apart. The single call above comes at 0.15 / 0.05 = 3.
  InvokeRepeating(
      owner_, [&] { repeated.push_back(scene_.clock().frameCount); }, 0.2f, 0.1f);
  Frames(10, 0.05f);
  EXPECT_EQ(once, (std::vector<int64_t>{3}));
  EXPECT_EQ(repeated, (std::vector<int64_t>{4, 6, 8, 10}));
  // The single call is over, so this is the repeating one, which goes on until it is cancelled.
  EXPECT_TRUE(Routines::Of(scene_).IsInvoking(owner_));
  CancelInvoke(owner_);
  Frames(10, 0.05f);
  EXPECT_EQ(repeated.size(), 4u);
  EXPECT_FALSE(Routines::Of(scene_).IsInvoking(owner_));
}

TEST_F(RoutinesTest, CancelInvokeLeavesRoutinesAndStopAllLeavesInvocations) {
  bool freed = false;
  StartRoutine(owner_, NoteAfter(0.1f, &journal_, "routine", &freed));
  Invoke(
      owner_, [this] { journal_.push_back("invoke"); }, 0.1f);
  // Drops the invocation and leaves the routine; StopAllRoutines below does the reverse. That is
  // why the journal ends with one entry from each half.
  CancelInvoke(owner_);
  Frames(10);
  StartRoutine(owner_, NoteAfter(0.1f, &journal_, "stopped", &freed));
  Invoke(
      owner_, [this] { journal_.push_back("invoke"); }, 0.1f);
  StopAllRoutines(owner_);
  Frames(10);
  EXPECT_EQ(journal_, (Journal{"routine", "invoke"}));
}

TEST_F(RoutinesTest, InvocationsFollowTheOwnershipRules) {
  int calls = 0;
  InvokeRepeating(
      owner_, [&] { ++calls; }, 0, 0.05f);
  Frames(3, 0.05f);
  EXPECT_EQ(calls, 3);
  owner_->SetEnabled(false);  // disabling keeps it
  Frames(1, 0.05f);
  EXPECT_EQ(calls, 4);
  // Off and on again without a frame between them is enough to drop the invocation, as with
  // routines.
  object_->SetActive(false);
  object_->SetActive(true);
  Frames(5, 0.05f);
  EXPECT_EQ(calls, 4);
  EXPECT_FALSE(Routines::Of(scene_).IsInvoking(owner_));
}

TEST_F(RoutinesTest, ARepeatingInvocationNeedsAPositivePeriod) {
  // A period of 0 is refused with a false handle and one logged error.
  EXPECT_FALSE(InvokeRepeating(
      owner_, [] {}, 0, 0));
  EXPECT_EQ(errors_.size(), 1u);
}

}  // namespace
}  // namespace eng
