/*
 * Carries out the behaviour picked by trap. Start first checks the lists, then launches the
 * routine of a kind that runs by itself, or prepares what a touch will need. Touches arrive
 * through HitMe, called from outside or by OnTriggerEnter, and act only on the kinds that react.
 * The repeating routines use speed as their period, while the figure runs two: DollLock changes
 * the poses and IEUpdateDoll watches the hand in between.
 */
#include "traps/trap_effect/trap_game_effect.h"

#include "core/delay/task_util.h"
#include "core/delay/utility.h"
#include "core/level/game_controller.h"
#include "core/level/level_content.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/time/waits.h"
#include "engine/tween/tweens.h"
#include "hand/drag_hand/drag_hand.h"
#include "ui/controller/ui_controller.h"

namespace {

constexpr float kScaleTweenTime = 1.0f;    // seconds for TRAPSCALE to grow or shrink
constexpr float kSlideTurnPause = 0.1f;    // seconds a TRAPMOVE object stays out before returning
constexpr float kCaughtLoseDelay = 0.3f;   // seconds from the figure's catch to the loss
constexpr float kCatchFlashTime = 0.233f;  // seconds the catch flash stays on the hand

// The pose numbers are indices into objectShow, so the order of that list in the template matters.
constexpr int kPoseAway = 0;
constexpr int kPoseWatching = 1;
constexpr int kPoseCaught = 2;

// Loaded sprites are compared by value and unloaded ones by path. If only one of the two is loaded
// they count as different, even when their paths agree.
bool SameSprite(const eng::Asset<eng::Sprite>& a, const eng::Asset<eng::Sprite>& b) {
  if (a.value && b.value) return a.value == b.value;
  return !a.value && !b.value && a.path == b.path;
}

// The same flash the hand shows on a trap it touched, so a catch by the figure (which touches
// nothing) still shows where it happened.
void FlashImpactOn(DragHand& caught) {
  eng::Vec3 at = caught.transform()->position();
  if (UIController::instance) UIController::instance->ShowImpact({at.x, at.y}, kCatchFlashTime);
}

}  // namespace

void TrapGameEffect::Reflect(eng::Fields<TrapGameEffect>& f) {
  TrapGame::Reflect(f);
  // These strings are the spellings content may use for the kind; a new value of TRAP_ALL needs
  // its entry here as well as its cases in Start and HitMe.
  f.Enum("trap", &TrapGameEffect::trap,
         {{"SWITCHSPRITE", TRAP_ALL::SWITCHSPRITE},
          {"TRAPMOVE", TRAP_ALL::TRAPMOVE},
          {"BAODONG", TRAP_ALL::BAODONG},
          {"SETANI", TRAP_ALL::SETANI},
          {"ACTIVE", TRAP_ALL::ACTIVE},
          {"ACTIVECONTAC", TRAP_ALL::ACTIVECONTAC},
          {"TRAPSCALE", TRAP_ALL::TRAPSCALE},
          {"DOLL", TRAP_ALL::DOLL},
          {"SHOWHIDE", TRAP_ALL::SHOWHIDE}});
  f.Add("spr1", &TrapGameEffect::spr1);
  f.Add("spr2", &TrapGameEffect::spr2);
  f.Add("Sprme", &TrapGameEffect::Sprme);
  f.Add("pos1", &TrapGameEffect::pos1);
  f.Add("pos2", &TrapGameEffect::pos2);
  f.Add("objMove", &TrapGameEffect::objMove);
  f.Add("delayShow", &TrapGameEffect::delayShow);
  f.Add("delayOff", &TrapGameEffect::delayOff);
  f.Add("speed", &TrapGameEffect::speed);
  f.Add("Chay", &TrapGameEffect::Chay);
  f.Add("nameAnim", &TrapGameEffect::nameAnim);
  f.Add("objectShow", &TrapGameEffect::objectShow);
  f.Add("objectOff", &TrapGameEffect::objectOff);
  f.Add("hand", &TrapGameEffect::hand);
  f.Add("ScaleToTrap", &TrapGameEffect::ScaleToTrap);
}

// Checks list lengths only, so that the other methods can index without testing bounds. Three
// objMove entries with two pos2 entries fail, while longer point lists pass. Empty references
// inside the lists are accepted here and skipped where they are used.
bool TrapGameEffect::ContentFits() const {
  auto unfit = [this](const std::string& problem) {
    eng::Log::Error(gameObject()->path() + ": TrapGameEffect." + problem);
    return false;
  };
  switch (trap) {
    case TRAP_ALL::TRAPMOVE:
      if (pos1.size() < objMove.size() || pos2.size() < objMove.size()) {
        return unfit("pos1, pos2: one point each for every entry of objMove");
      }
      break;
    case TRAP_ALL::SETANI:
      if (nameAnim.size() < Chay.size())
        return unfit("nameAnim: one name for every skeleton of Chay");
      break;
    case TRAP_ALL::DOLL:
      if (objectShow.size() < 3) return unfit("objectShow: the figure needs its three poses");
      break;
    case TRAP_ALL::SHOWHIDE:
      if (objectShow.empty()) return unfit("objectShow: nothing to show and hide");
      break;
    default:
      break;
  }
  return true;
}

void TrapGameEffect::Start() {
  // A trap whose lists do not match does nothing at all rather than reach past their ends.
  fits_ = ContentFits();
  if (!fits_) return;
  eng::GameObject* me = gameObject();
  eng::GameObject* firstChild = me->children().empty() ? nullptr : me->children().front().get();
  switch (trap) {
    case TRAP_ALL::SWITCHSPRITE:
      eng::StartRoutine(this, PlaySwitchSprite());
      break;
    case TRAP_ALL::BAODONG:
      // The part is only remembered here; it keeps the state the template gave it until HitMe
      // shows it.
      if (firstChild) BoxBaoDong = firstChild;
      break;
    case TRAP_ALL::SETANI:
      for (size_t i = 0; i < Chay.size(); ++i) {
        eng::SkeletonAnimation* skeleton = Chay[i].get();
        if (!skeleton) continue;
        // The name is taken by the same index as the skeleton, which ContentFits has made sure
        // exists. An empty skeleton entry is skipped without shifting the names of the others.
        skeleton->SetAnimation(0, nameAnim[i], false);
        skeleton->loop = false;
      }
      break;
    case TRAP_ALL::ACTIVECONTAC:
      if (!firstChild) break;
      BoxBaoDong = firstChild;
      eng::StartRoutine(this, PlayactiveContrac());
      break;
    case TRAP_ALL::TRAPSCALE:
      eng::StartRoutine(this, TrapScale());
      break;
    case TRAP_ALL::DOLL:
      eng::StartRoutine(this, DollLock());
      break;
    case TRAP_ALL::SHOWHIDE:
      eng::StartRoutine(this, IEShowHide());
      break;
    case TRAP_ALL::TRAPMOVE:
    case TRAP_ALL::ACTIVE:
      break;
  }
}

void TrapGameEffect::HitMe() {
  if (!fits_) return;
  switch (trap) {
    case TRAP_ALL::TRAPMOVE:
      MoveTrap();
      break;
    case TRAP_ALL::BAODONG:
      // Nothing in this class switches the alarm off again, so further touches just set the same
      // state.
      if (Sprme) Sprme->sprite = spr1;
      if (BoxBaoDong) BoxBaoDong->SetActive(true);
      break;
    case TRAP_ALL::ACTIVE: {
      // The delayed calls own copies of the lists, so they do not need this component to be alive
      // when they run. Both delays count from the touch: with delayShow 1 and delayOff 3, the
      // hiding comes two seconds after the showing.
      std::vector<eng::Ref<eng::GameObject>> show = objectShow;
      std::vector<eng::Ref<eng::GameObject>> off = objectOff;
      auto showAll = [show] {
        for (const auto& o : show) {
          if (o) o->SetActive(true);
        }
      };
      auto hideAll = [off] {
        for (const auto& o : off) {
          if (o) o->SetActive(false);
        }
      };
      // On the game controller, so that hiding the trap's own object cannot cancel them.
      if (GameController* controller = GameController::instance) {
        TaskUtil::Delay(controller, showAll, delayShow);
        TaskUtil::Delay(controller, hideAll, delayOff);
      } else {
        Utility::Delay(showAll, delayShow);
        Utility::Delay(hideAll, delayOff);
      }
      break;
    }
    default:
      break;
  }
}

// Block is held from the first slide until the way back has ended, so two cycles cannot pull the
// same objects in different directions. With speed 0.5 the objects go out until 0.5 s, wait until
// 0.6 s, and are back at 1.1 s, when Block is cleared. The points are indexed without a bounds
// test, so the lists must have passed ContentFits, as HitMe makes sure.
void TrapGameEffect::MoveTrap() {
  if (Block) return;
  Block = true;
  eng::Tweens& tweens = eng::Tweens::Of(scene());
  for (size_t i = 0; i < objMove.size(); ++i) {
    if (objMove[i] && pos1[i]) tweens.Move(objMove[i]->transform(), pos1[i]->position(), speed);
  }
  eng::Ref<TrapGameEffect> self(this);
  Utility::Delay(
      [self] {
        TrapGameEffect* me = self.get();
        // If the trap is gone by now, the way back is dropped along with it.
        if (!me) return;
        eng::Tweens& t = eng::Tweens::Of(me->scene());
        for (size_t i = 0; i < me->objMove.size(); ++i) {
          if (me->objMove[i] && me->pos2[i]) {
            t.Move(me->objMove[i]->transform(), me->pos2[i]->position(), me->speed);
          }
        }
        Utility::Delay(
            [self] {
              if (TrapGameEffect* again = self.get()) again->Block = false;
            },
            me->speed);
      },
      speed + kSlideTurnPause);
}

void TrapGameEffect::OnTriggerEnter(eng::Collider& other) {
  if (other.gameObject()->name() == "Hand") HitMe();
}

eng::Routine TrapGameEffect::PlaySwitchSprite() {
  for (;;) {
    // A renderer that starts with spr1 changes to spr2 at once; one with some other sprite gets
    // spr1 first.
    if (Sprme) Sprme->sprite = SameSprite(Sprme->sprite, spr1) ? spr2 : spr1;
    co_await eng::WaitSeconds{speed};
  }
}

eng::Routine TrapGameEffect::PlayactiveContrac() {
  for (;;) {
    if (!BoxBaoDong) {
      co_await eng::NextFrame{};
      continue;
    }
    // The first flip comes as soon as the routine runs, so a part that is visible in the template
    // starts by being hidden.
    BoxBaoDong->SetActive(!BoxBaoDong->activeSelf());
    co_await eng::WaitSeconds{speed};
  }
}

eng::Routine TrapGameEffect::TrapScale() {
  for (;;) {
    // Only a scale of exactly 0 leads to growing, so speed has to be longer than kScaleTweenTime
    // for a shrink to finish before the next look. With speed 3 and a start scale of 1, it shrinks
    // from 0 to 1 s, stays gone until 3 s, then grows until 4 s.
    float to = transform()->localScale().x == 0 ? ScaleToTrap : 0.0f;
    eng::Tweens::Of(scene()).Scale(transform(), to, kScaleTweenTime);
    co_await eng::WaitSeconds{speed};
  }
}

eng::Routine TrapGameEffect::IEShowHide() {
  for (;;) {
    // The first entry is read once, before the loop changes it, and decides for the whole list;
    // entries that began out of step are brought into line on the first pass.
    bool shown = objectShow[0] && objectShow[0]->activeSelf();
    for (const auto& o : objectShow) {
      if (o) o->SetActive(!shown);
    }
    co_await eng::WaitSeconds{speed};
  }
}

void TrapGameEffect::ShowOnlyPose(int pose) {
  for (size_t i = 0; i < objectShow.size(); ++i) {
    if (objectShow[i]) objectShow[i]->SetActive(static_cast<int>(i) == pose);
  }
}

// Clearing the handle after the stop leaves no reference to a routine that has ended.
void TrapGameEffect::StopWatching() {
  eng::StopRoutine(coUpdateDoll);
  coUpdateDoll = {};
}

void TrapGameEffect::CatchHand() {
  eng::Ref<DragHand> caught = hand;
  TaskUtil::Delay(
      this,
      [caught] {
        DragHand* lost = caught.get();
        // The level may have been settled during the delay, so both the hand and its level's
        // BlockLv are looked at again before the loss is given.
        if (!lost || (lost->Lvme && lost->Lvme->BlockLv)) return;  // decided meanwhile
        FlashImpactOn(*lost);
        lost->Thua();
      },
      kCaughtLoseDelay);
}

// Alternates watching and looking away, starting with the watch after one period. With speed 3 the
// figure watches from 3 s to 6 s, looks away until 9 s and then watches again. A hand already
// moving when a watch is due is caught at once, with the caught pose, and the routine ends there.
eng::Routine TrapGameEffect::DollLock() {
  co_await eng::WaitSeconds{speed};
  int idDoll = kPoseWatching;
  for (;;) {
    if (idDoll == kPoseWatching && hand && hand->IsHandMove()) {
      ShowOnlyPose(kPoseCaught);
      CatchHand();
      StopWatching();
      co_return;
    }
    ShowOnlyPose(idDoll);
    if (idDoll == kPoseWatching) {
      idDoll = kPoseAway;
      StopWatching();
      // The pose holds for a whole period, so a second routine checks the hand on each frame
      // meanwhile; it is stopped on the pass that shows the away pose.
      coUpdateDoll = eng::StartRoutine(this, IEUpdateDoll());
    } else {
      idDoll += 1;
      StopWatching();
    }
    co_await eng::WaitSeconds{speed};
  }
}

eng::Routine TrapGameEffect::IEUpdateDoll() {
  for (;;) {
    if (hand && hand->IsHandMove()) {
      CatchHand();
      // This routine ends by itself, so it drops its own handle and StopWatching is not left
      // holding it.
      coUpdateDoll = {};
      co_return;
    }
    co_await eng::NextFrame{};
  }
}
