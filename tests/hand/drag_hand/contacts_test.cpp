// What the hand touches: the target's highlight and grab, traps on the hand and across the
// pull-back line, and the loss.

#include <memory>
#include <string>
#include <vector>

#include "engine/tween/tweens.h"
#include "tests/hand/drag_hand/hand_level.h"

namespace {

using eng::Vec2;
using eng::Vec3;

constexpr eng::Color kCyan{0, 1, 1, 1};
// Same values as mautay in the level template, because the tests compare the arm's colour for
// equality.
constexpr eng::Color kMautay{0.8f, 0.5f, 0.3f, 1};

class ContactsTest : public HandLevelTest {
 protected:
  eng::Color ArmColor() const { return hand->meshHand->color; }
  // The target wherever it is: in the level, in the hand, or dropped beside the hand.
  eng::GameObject* Target() const {
    // Paths start at the level root and the first one that exists wins.
    for (const char* path : {"target", "Play/Hand/target", "Play/target"}) {
      if (eng::GameObject* o = Find(path)) return o;
    }
    // A dropped target is destroyed after its fall, so a test that runs past a loss has to allow
    // for null here.
    return nullptr;
  }
  // Finger down 4 units below the hand, then up to put the hand on the target at (0, 2).
  void DragOntoTarget() {
    Hold({0, -8}, 0.1f);
    // The hand keeps the offset it had at finger-down, here 4 units up, so a finger at (0, -2)
    // asks for the hand at (0, 2).
    Drag({0, -8}, {0, -2}, 1.0f);
    // The hand trails the finger, so it needs these still frames to close in on the target.
    Hold({0, -2}, 0.4f);
  }
  // Grabs the target and returns once the pull-back runs. With wrap the hand goes by (3.5, -1) and
  // (3.5, 1.5), right of the post whose box spans 1.5 to 2.5 in x, so the arm must bend round it.
  void GrabAndWaitForPullBack(bool wrap) {
    Hold({0, -8}, 0.1f);
    if (wrap) {
      Drag({0, -8}, {3.5f, -5}, 0.8f);
      Drag({3.5f, -5}, {3.5f, -2.5f}, 0.8f);
      Drag({3.5f, -2.5f}, {0, -2}, 1.0f);
    } else {
      Drag({0, -8}, {0, -2}, 1.0f);
    }
    Hold({0, -2}, 0.4f);
    Release();
    // Stops on the first frame of the pull-back, with 60 frames (1 s) as the limit.
    for (int i = 0; i < 60 && !hand->move; ++i) Idle(kFrame);
    ASSERT_TRUE(hand->move);
  }
  // Frames until the object's active flag becomes `active`, at most `limit`.
  int FramesUntil(eng::GameObject* o, bool active, int limit = 200) {
    // Gives 0 when the flag already has the wanted value, and the limit when it never changes,
    // which then fails the caller's comparison.
    int start = frame;
    while (o->activeSelf() != active && frame - start < limit) Idle(kFrame);
    return frame - start;
  }
};

TEST_F(ContactsTest, DraggingOntoTheTargetOnlyHighlightsIt) {
  Load();
  EXPECT_EQ(ArmColor(), kMautay);
  DragOntoTarget();
  EXPECT_EQ(ArmColor(), kCyan);
  EXPECT_FALSE(Find("Hint")->activeSelf());
  EXPECT_EQ(Target()->parent(), level);
  EXPECT_TRUE(Target()->GetComponent<eng::BoxCollider>()->enabled());
  // Takes the hand down to (0, -1), 3 units below the target and clear of its box, so the
  // highlight has to go.
  Drag({0, -2}, {0, -5}, 0.5f);
  Hold({0, -5}, 0.3f);
  EXPECT_EQ(ArmColor(), kMautay);
  EXPECT_FALSE(hand->move);
}

struct HintCase {
  const char* name;
  // When false no reaction is added and targetTrue goes unread.
  bool hasReaction;
  bool targetTrue;
  bool hintHidden;
};

class TargetKindTest : public ContactsTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(TargetKindTest, OnlyATrueTargetHidesTheHint) {
  Load();
  if (GetParam().hasReaction) {
    // The template's target has no reaction of its own, so the case adds one after loading and
    // before the hand arrives.
    Target()->AddComponent<CountingTrap>()->targetTrue = GetParam().targetTrue;
  }
  DragOntoTarget();
  EXPECT_EQ(ArmColor(), kCyan);
  EXPECT_EQ(Find("Hint")->activeSelf(), !GetParam().hintHidden);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TargetKindTest,
                         ::testing::Values(HintCase{"Plain", false, false, true},
                                           HintCase{"TrueTarget", true, true, true},
                                           HintCase{"Decoy", true, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ContactsTest, LiftingTheFingerOverTheTargetGrabsIt) {
  Load();
  auto* reaction = Target()->AddComponent<CountingTrap>();
  reaction->targetTrue = true;
  // The template sets no taycam sprite. A fresh one makes the comparison at the end of the test
  // mean something, as two empty pointers would also be equal.
  hand->taycam.value = std::make_shared<eng::Sprite>();
  DragOntoTarget();
  Release();
  // The collider enabled at release meets the target at the next physics step.
  for (int i = 0; i < 3 && !hand->target; ++i) Idle(kFrame);
  EXPECT_FALSE(hand->ChekTarget);
  EXPECT_EQ(hand->target.get(), Target()->transform());
  EXPECT_FALSE(Target()->GetComponent<eng::BoxCollider>()->enabled());
  EXPECT_EQ(UIController::instance->CurrentState(), State::None);
  EXPECT_FALSE(Find("Stt")->activeSelf());
  // 0.3 s: the target reaches the grip, then reacts and the pull-back begins.
  int grabbed = frame;
  while (!hand->move && frame - grabbed < 60) Idle(kFrame);
  // 0.3 s at 60 frames a second is 18 frames, with one frame of slack for where the step falls.
  EXPECT_NEAR(frame - grabbed, 18, 1);
  EXPECT_EQ(reaction->hits, 1);
  EXPECT_LT(eng::Distance(Target()->transform()->position(), hand->posBoc->position()), 1e-3f);
  EXPECT_EQ(Target()->parent(), hand->gameObject());
  EXPECT_EQ(hand->sprMe->sprite.value, hand->taycam.value);
}

struct TrapCase {
  const char* name;
  const char* tag;
  // True for a trigger the hand passes into, false for a solid box it bumps against. The two
  // report the loss by different routes and switch off different colliders.
  bool trigger;
};

class TrapContactTest : public ContactsTest, public ::testing::WithParamInterface<TrapCase> {};

TEST_P(TrapContactTest, ATrapOnTheHandLoses) {
  const TrapCase& c = GetParam();
  Load();
  // The box covers y from -2.1 to -1.9. The hand's top edge starts at -3.75, so it has 1.65 units
  // to climb before contact.
  eng::GameObject* trap = AddTrap(c.tag, {0, -2}, {2, 0.2f}, c.trigger);
  auto* reaction = trap->AddComponent<CountingTrap>();
  Hold({0, -8}, 0.1f);
  // Raises the finger 0.05 units a frame, 3 units a second, and steps by single frames so that the
  // loop ends on the very frame of the loss, from which the later times are counted.
  for (int i = 1; i <= 120 && !content->BlockLv; ++i) Finger(true, {0, -8 + 0.05f * i});
  ASSERT_TRUE(content->BlockLv);
  int lost = frame;
  EXPECT_EQ(reaction->hits, 1);
  EXPECT_EQ(content->modelClose, std::string(c.tag) == "Player2");
  EXPECT_FALSE(hand->MoveAgain);
  EXPECT_TRUE(hand->GameOver);
  EXPECT_FALSE(hand->Block);
  EXPECT_EQ(hand->rdMe->velocity(), (Vec2{0, 0}));
  ASSERT_TRUE(impact->activeSelf());
  Vec3 at = impact->transform()->position();
  EXPECT_EQ(at.z, 0);
  if (c.trigger) {
    // After a trigger contact it is the trap's collider that goes off, while the hand keeps its
    // own.
    EXPECT_FALSE(trap->GetComponent<eng::BoxCollider>()->enabled());
    EXPECT_TRUE(hand->boxFind->enabled());
    EXPECT_LT(eng::Distance(at.xy(), HandAt()), 0.3f);
  } else {
    // After a solid contact both of the hand's colliders are off instead.
    EXPECT_FALSE(hand->boxFind->enabled());
    EXPECT_FALSE(hand->boxMoveAgain->enabled());
    EXPECT_NEAR(at.y, -2.1f, 0.05f);  // on the trap's underside
  }
  EXPECT_NEAR(FramesUntil(impact, false), 14, 1);  // 0.233 s
  // Tag Player2 sets modelClose, which brings up the ShowPosClose2 list; otherwise the
  // ObjectShowClose list appears.
  eng::GameObject* mark = Find(content->modelClose ? "Lose2Mark" : "LoseMark");
  EXPECT_NEAR(frame - lost + FramesUntil(mark, true), 30, 1);  // DoLose 0.5 s after
}

INSTANTIATE_TEST_SUITE_P(Contacts, TrapContactTest,
                         ::testing::Values(TrapCase{"TriggerPlayer", "Player", true},
                                           TrapCase{"TriggerPlayer2", "Player2", true},
                                           TrapCase{"CollisionPlayer", "Player", false},
                                           TrapCase{"CollisionPlayer2", "Player2", false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ContactsTest, UntaggedObjectsAreNoTraps) {
  Load();
  // It sits on the trap layer like a real trap, so the tag alone makes the difference. The drag
  // below takes the hand to (0, -1), right through it.
  AddTrap("Untagged", {0, -2}, {2, 0.2f}, true);
  Hold({0, -8}, 0.1f);
  Drag({0, -8}, {0, -5}, 0.5f);
  Hold({0, -5}, 0.5f);
  EXPECT_FALSE(content->BlockLv);
  EXPECT_FALSE(impact->activeSelf());
}

struct CutCase {
  const char* name;
  // Segment i joins points i and i + 1 of the line, so four points allow 0 to 2.
  int segment;  // from the arm root
  const char* tag;
};

class ArmCutTest : public ContactsTest, public ::testing::WithParamInterface<CutCase> {
 protected:
  void SetUp() override {
    ContactsTest::SetUp();
    // Layer 0 and the post no longer collide, so the post cannot push the hand off its way, yet
    // the arm still bends round it.
    eng::PhysicsWorld::Of(scene).collisionMatrix().SetCollides(0, kPostLayer, false);
  }
};

TEST_P(ArmCutTest, ATrapAcrossThePullBackLineLosesAndDropsTheTarget) {
  const CutCase& c = GetParam();
  Load();
  GrabAndWaitForPullBack(true);
  // A copy, since the line's own points change while the hand moves.
  std::vector<Vec3> line = hand->handShow->positions;
  // Arm root, two bends and wrist make four points.
  ASSERT_EQ(line.size(), 4u) << "expected two bends round the post";
  // The middle of a segment lies well away from the hand's box, so only the line can meet the
  // trap.
  Vec2 mid = (line[c.segment].xy() + line[c.segment + 1].xy()) * 0.5f;
  AddTrap(c.tag, mid, {0.2f, 0.2f}, true);
  Idle(kFrame);

  EXPECT_TRUE(content->BlockLv);
  EXPECT_FALSE(hand->move);
  EXPECT_EQ(content->modelClose, std::string(c.tag) == "Player2");
  ASSERT_TRUE(impact->activeSelf());
  EXPECT_LT(eng::Distance(impact->transform()->position().xy(), mid), 0.15f);

  // The held target falls a unit, fading, and is gone after a second.
  eng::GameObject* held = Target();
  ASSERT_TRUE(held);
  EXPECT_EQ(held->parent(), Find("Play"));
  Vec3 from = held->transform()->position();
  // Tells whether the object still exists. The plain pointer must not be used once the second is
  // over.
  eng::Ref<eng::GameObject> ref(held);
  auto* sprite = held->GetComponent<eng::SpriteRenderer>();
  Idle(0.5f);
  ASSERT_TRUE(ref);
  EXPECT_LT(held->transform()->position().y, from.y - 0.3f);
  EXPECT_LT(sprite->color.a, 0.9f);
  // Brings the time since the drop to 1.05 s, just past the end of the fall.
  Idle(0.55f);
  EXPECT_FALSE(ref);
}

INSTANTIATE_TEST_SUITE_P(Segments, ArmCutTest,
                         ::testing::Values(CutCase{"FromTheRoot", 0, "Player"},
                                           CutCase{"BetweenBends", 1, "Player2"},
                                           CutCase{"ToTheWrist", 2, "Player"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ContactsTest, ASecondLossDoesNothing) {
  Load();
  // With the 0.2 s in Load this passes the status indicator's grow-in, which ends 0.6 s after the
  // start.
  Idle(0.6f);
  hand->Thua();
  EXPECT_TRUE(content->BlockLv);
  // Put back what the first loss changed; a second one must leave it.
  hand->GameOver = false;
  // BlockLv stays true, so the second call meets a level that is already lost.
  hand->MoveAgain = true;
  Find("Stt")->SetActive(true);
  UIController::instance->SetState(State::Play);
  hand->Thua();
  EXPECT_FALSE(hand->GameOver);
  EXPECT_TRUE(hand->MoveAgain);
  EXPECT_TRUE(Find("Stt")->activeSelf());
  EXPECT_EQ(UIController::instance->CurrentState(), State::Play);
}

TEST_F(ContactsTest, ALossDuringTheGrabKeepsTheHandFromPullingBack) {
  Load();
  DragOntoTarget();
  Release();
  // Falls inside the 0.3 s the target takes to reach the grip, before the pull-back can begin.
  Idle(0.1f);
  hand->Thua();
  Idle(0.5f);
  EXPECT_FALSE(hand->move);
  // A target already destroyed counts as not held, hence the null fallback.
  EXPECT_NE(Target() ? Target()->parent() : nullptr, hand->gameObject());
}

}  // namespace
