/*
 * Stages how a level ends by destroying, showing and hiding the object lists its template
 * supplies. Win and Lose pass through Chay, which picks the lists, then play a sound and schedule
 * the caller's callback. A trap's tag must reach CaughtBy before Lose runs, because modelClose
 * selects both the sound and the lists. The capture copy skips this path and takes its winning
 * pose by itself shortly after it starts.
 */
#include "core/level/level_content.h"

#include <string>

#include "audio/sound_manager/level_sound.h"
#include "core/delay/task_util.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"

void LevelContent::Awake() {
  levelSound = eng::LiveInstances<LevelSound>::FirstUnder(*gameObject(), true);
  // The hint path is drawn in the level's plane, whatever depth the template gave it.
  if (ObjHint) {
    eng::Transform* t = ObjHint->transform();
    eng::Vec3 p = t->position();
    t->SetPosition({p.x, p.y, 0});
  }
}

void LevelContent::Start() {
  // The capture copy stands in its winning pose by the time the share picture is taken.
  if (isCaptureLevel)
    TaskUtil::Delay(
        this, [this] { ShowPose2(); }, kCapturePoseDelay);
}

void LevelContent::CaughtBy(const eng::GameObject& trap) {
  if (trap.CompareTag("Player2")) modelClose = true;
}

void LevelContent::Win(Callback callback) {
  BlockLv = true;
  if (stt) stt->SetActive(false);
  Hint(false);
  Chay(true);
  if (levelSound) levelSound->PlayWinSound();
  if (callback) TaskUtil::Delay(this, std::move(callback), kOutcomeCallbackDelay);
}

void LevelContent::Lose(Callback callback) {
  // BlockLv was set by the hand when it decided the loss.
  Chay(false);
  if (levelSound) {
    if (modelClose) {
      levelSound->PlayFailSound2();
    } else {
      levelSound->PlayFailSound();
    }
  }
  if (callback) TaskUtil::Delay(this, std::move(callback), kOutcomeCallbackDelay);
}

// modelClose counts only when model is false, so a win ignores an earlier CaughtBy. The two kinds
// of loss exclude each other: with modelClose set, offClose and ObjectShowClose stay untouched.
void LevelContent::Chay(bool model) {
  DestroyAll(ObjectDelete);
  if (model) {
    DestroyAll(offWin);
    for (auto& o : ObjectShowWin) {
      if (o) o->SetActive(true);
    }
    // With the current constants the callback given to Win runs at 1.0 s, while this fade starts
    // at 1.8 s and ends at 2.1 s, so the callback must not expect the ending sprite to be visible.
    TaskUtil::Delay(
        this, [this] { StartEndingWinFade(); }, kEndingWinDelay);
  } else if (modelClose) {
    for (auto& o : ShowPosClose2) {
      if (o) o->SetActive(true);
    }
    for (auto& o : OffPosClose2) {
      if (o) o->SetActive(false);
    }
  } else {
    for (auto& o : ObjectShowClose) {
      if (o) o->SetActive(true);
    }
    DestroyAll(offClose);
  }
}

void LevelContent::ShowPose2() {
  DestroyAll(ObjectDelete);
  DestroyAll(offWin);
  for (auto& o : ObjectShowWin) {
    if (o) o->SetActive(true);
  }
}

void LevelContent::OnSkipLevel() {
  // The skip lists must be complete; an empty entry is skipped rather than trusted.
  for (auto& o : objectShowSkip) {
    if (o) o->SetActive(true);
  }
  for (auto& o : objectOffSkip) {
    if (o) o->SetActive(false);
  }
}

void LevelContent::Hint(bool data) {
  if (Tutorial) Tutorial->SetActive(true);
  if (ObjHint) ObjHint->SetActive(data);
}

void LevelContent::DestroyAll(const ObjectList& list) {
  for (auto& o : list) {
    if (o) scene().Destroy(o.get());
  }
}

void LevelContent::StartEndingWinFade() {
  eng::SpriteRenderer* sprite = endingWin.get();
  if (!sprite) return;
  sprite->gameObject()->SetActive(true);
  // The tween's lambdas hold a Ref instead of the raw pointer, as the sprite may go during the
  // fade; the getter then answers the end value 1 and the setter writes nothing.
  eng::Ref<eng::SpriteRenderer> ref = sprite;
  eng::Tweens::Of(scene()).To<float>(
      sprite,
      [ref] {
        eng::SpriteRenderer* s = ref.get();
        return s ? s->color.a : 1.0f;
      },
      [ref](float a) {
        if (eng::SpriteRenderer* s = ref.get()) s->color.a = a;
      },
      1.0f, kEndingWinFade);
}
