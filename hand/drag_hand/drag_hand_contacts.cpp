// What the hand touches and how that decides the level: the target's highlight and grab, traps
// on the hand, the loss, the verdict at home, and the status indicator's timers.

#include <algorithm>

#include "audio/sound_manager/sound_manager.h"
#include "core/delay/utility.h"
#include "core/level/game_controller.h"
#include "core/level/level_content.h"
#include "core/level/trap_game.h"
#include "engine/scene/scene.h"
#include "engine/time/waits.h"
#include "engine/tween/tweens.h"
#include "hand/drag_hand/drag_hand.h"
#include "ui/controller/ui_controller.h"

namespace {

constexpr eng::Color kHighlight{0, 1, 1, 1};  // the arm over a target, finger down
constexpr float kGrabTime = 0.3f;             // seconds: target to the grip, then the turn
constexpr float kImpactShown = 0.233f;        // seconds
constexpr float kLoseDelay = 0.5f;            // seconds from the loss to DoLose
constexpr float kHomeDelay = 1.0f;            // seconds from home to the verdict
constexpr float kDropDistance = 1.0f;         // world units a lost target falls
constexpr float kDropTime = 1.0f;             // seconds
constexpr float kHoldHides = 5.0f;            // seconds of finger down before the indicator goes
constexpr float kReleaseShows = 3.0f;         // seconds after release before it comes back
constexpr float kIndicatorTween = 0.5f;       // seconds

bool IsTrap(const eng::GameObject& o) {
  return o.CompareTag("Player") || o.CompareTag("Player2");
}

void SetScreenStateNone() {
  if (UIController::instance) UIController::instance->SetState(State::None);
}

void RequestOutcome(bool win) {
  // A room played on its own (a piece's test room, a level loaded without the game scene) has
  // no controller: the hand's outcome is still read from the level, nothing else happens.
  GameController* controller = GameController::instance;
  if (!controller) return;
  if (win) {
    controller->DoWin();
  } else {
    controller->DoLose();
  }
}

}  // namespace

void DragHand::OnTriggerEnter(eng::Collider& other) {
  eng::GameObject& touched = *other.gameObject();
  if (touched.name() == "target") {
    if (!ChekTarget) {
      SetArmColor(kHighlight);
      // A decoy (a TrapGame that is no true target) leaves the hint up.
      TrapGame* reaction = touched.GetComponent<TrapGame>();
      LevelContent* level = Lvme.get();
      if ((!reaction || reaction->targetTrue) && level) level->Hint(false);
    } else {
      Grab(touched);
    }
  }
  if (IsTrap(touched) && MoveAgain) TrapContact(touched, &other, HandPosition());
}

void DragHand::OnTriggerExit(eng::Collider& other) {
  if (other.gameObject()->name() == "target" && !ChekTarget) SetArmColor(mautay);
}

void DragHand::OnCollisionEnter(const eng::Collision& collision) {
  eng::GameObject* touched = collision.gameObject;
  if (!touched || !IsTrap(*touched) || !MoveAgain) return;
  eng::Vec2 at = collision.contacts.empty() ? HandPosition() : collision.contacts[0].point;
  TrapContact(*touched, nullptr, at);
}

void DragHand::Grab(eng::GameObject& touched) {
  if (SoundManager::instance) SoundManager::instance->PlayRollBack();
  SetScreenStateNone();
  if (LevelContent* level = Lvme.get()) level->Hint(false);
  SetShown(sttTarget.get(), false);
  SetShown(Tutorial.get(), false);
  ChekTarget = false;  // one grab only

  target = touched.transform();
  for (eng::Collider* c : touched.GetComponents<eng::Collider>()) c->SetEnabled(false);
  eng::Tweens& tweens = eng::Tweens::Of(scene());
  tweens.Move(target.get(), posBoc->position(), kGrabTime);
  eng::Ref<TrapGame> reaction(touched.GetComponent<TrapGame>());

  eng::Ref<DragHand> self(this);
  Utility::Delay(
      [self, reaction] {
        DragHand* me = self.get();
        // A loss in the meantime dropped the target; the pull-back must not start after it.
        if (!me || me->LevelBlocked() || !me->target) return;
        if (TrapGame* r = reaction.get()) r->HitMe();
        eng::Tweens& t = eng::Tweens::Of(me->scene());
        t.Rotate(me->transform(), me->gocStart, kGrabTime);
        t.Rotate(me->target.get(), eng::Vec3{0, 0, 0}, kGrabTime);
        if (me->sprMe && me->taycam) me->sprMe->sprite = me->taycam;
        me->target->SetParent(me->transform());
        me->MoveAgaint();
      },
      kGrabTime);
}

void DragHand::TrapContact(eng::GameObject& trap, eng::Collider* trapCollider, eng::Vec2 at) {
  if (LevelContent* level = Lvme.get()) level->CaughtBy(trap);
  if (trapCollider) {
    trapCollider->SetEnabled(false);
  } else {
    boxFind->SetEnabled(false);
    boxMoveAgain->SetEnabled(false);
  }
  if (TrapGame* reaction = trap.GetComponent<TrapGame>()) reaction->HitMe();
  ShowImpactAt(at);
  Thua();
}

void DragHand::ShowImpactAt(eng::Vec2 at) {
  if (UIController::instance) UIController::instance->ShowImpact(at, kImpactShown);
}

void DragHand::Thua() {
  if (LevelBlocked()) return;  // a level is lost or won once
  SetScreenStateNone();
  SetShown(sttTarget.get(), false);
  SetShown(Tutorial.get(), false);
  if (LevelContent* level = Lvme.get()) {
    level->BlockLevel();
    level->Hint(false);
  }
  // The lose popup shows the level as it is now, not as it has become by the time it opens.
  if (GameController* game = GameController::instance) game->CaptureLossPicture();
  if (gameObject()->activeInHierarchy()) {
    eng::Tweens& tweens = eng::Tweens::Of(scene());
    tweens.Kill(transform());
    if (target) tweens.Kill(target.get());
  }
  MoveAgain = false;
  GameOver = true;
  move = false;
  Block = false;
  SetVelocity({});
  Utility::Delay([] { RequestOutcome(false); }, kLoseDelay);
  DropHeldTarget();
}

void DragHand::DropHeldTarget() {
  eng::Transform* held = target.get();
  if (!held) return;
  held->SetParent(transform()->parent());
  eng::Tweens& tweens = eng::Tweens::Of(scene());
  eng::Ref<eng::GameObject> heldObject(held->gameObject());
  tweens.Move(held, held->position() - eng::Vec3{0, kDropDistance, 0}, kDropTime)
      .OnComplete([heldObject] {
        if (heldObject) heldObject->scene().Destroy(heldObject.get());
      });
  eng::SpriteRenderer* sprite = held->GetComponent<eng::SpriteRenderer>();
  if (!sprite) sprite = held->GetComponentInChildren<eng::SpriteRenderer>(true);
  if (sprite) {
    // In front of the hand and the arm it falls past, so that the fall is seen.
    int front = sprite->sortingOrder;
    if (sprMe) front = std::max(front, sprMe->sortingOrder + 1);
    if (meshHand) front = std::max(front, meshHand->sortingOrder + 1);
    if (handShow) front = std::max(front, handShow->sortingOrder + 1);
    sprite->sortingOrder = front;
    eng::Ref<eng::SpriteRenderer> s(sprite);
    tweens.To<float>(
        sprite, [s] { return s ? s->color.a : 0.0f; },
        [s](float a) {
          if (s) s->color.a = a;
        },
        0.0f, kDropTime);
  }
}

void DragHand::ArrivedHome() {
  if (!target) return;
  if (LevelContent* level = Lvme.get()) level->BlockLevel();
  eng::Ref<DragHand> self(this);
  bool lost = GameOver;
  Utility::Delay(
      [self, lost] {
        // GameOver as it stands when the verdict is given (as it was at home if the hand is
        // gone by then).
        DragHand* me = self.get();
        RequestOutcome(!(me ? me->GameOver : lost));
      },
      kHomeDelay);
}

void DragHand::ManagerStt(bool model) {
  eng::StopRoutine(demgiay);
  demgiay = {};
  float shown = sttTarget->transform()->localScale().x;
  if (model && shown == 1) {
    demgiay = eng::StartRoutine(this, DemGiay(kHoldHides));
    contacStt = false;
  } else if (!model && shown < 1) {
    demgiay = eng::StartRoutine(this, DemGiay(kReleaseShows));
    contacStt = true;
  }
}

eng::Routine DragHand::DemGiay(float Giay) {
  co_await eng::WaitSeconds{Giay};
  demgiay = {};  // finished: ShowOff must not stop the routine it runs in
  ShowOff();
}

void DragHand::ShowOff() {
  eng::StopRoutine(demgiay);
  demgiay = {};
  eng::Vec3 to = contacStt ? eng::Vec3{1, 1, 0} : eng::Vec3{0, 0, 0};
  eng::Tweens::Of(scene()).Scale(sttTarget->transform(), to, kIndicatorTween);
}
