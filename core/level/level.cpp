/*
 * Switches a level from its before view to its after view and stages a win in timed steps. The
 * steps are delays owned by this component, so destroying it or deactivating its object midway
 * drops the remaining ones, the callback included.
 */
#include "core/level/level.h"

#include "audio/sound_manager/level_sound.h"
#include "audio/sound_manager/sound_manager.h"
#include "core/delay/task_util.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"

namespace {
/// Seconds the win object takes to fade in.
constexpr float kWinObjFade = 0.1f;
/// Seconds from the tick to the after-view, and from the after-view to the callback.
constexpr float kWinStep = 1.0f;
}  // namespace

void Level::Awake() {
  levelSound = GetComponentInChildren<LevelSound>(true);
}

void Level::UseHint() {
  if (hint) hint->SetActive(true);
}

void Level::HideHint() {
  if (hint) hint->SetActive(false);
}

void Level::ShowAfter() {
  if (canvasGroupBefore) {
    canvasGroupBefore->SetAlpha(0);
    canvasGroupBefore->gameObject()->SetActive(false);
  }
  if (canvasGroupAfter) {
    canvasGroupAfter->gameObject()->SetActive(true);
    canvasGroupAfter->SetAlpha(1);
  }
}

void Level::ShowPose2() {
  ShowAfter();
}

void Level::Win(Callback callback) {
  if (tick) tick->SetActive(true);
  if (SoundManager::instance) SoundManager::instance->PlayTrueSound();
  if (eng::CanvasGroup* group = canvasGroupWinObj.get()) {
    // The tween's lambdas hold a Ref and test it on each use, so they do nothing to a group
    // destroyed during the fade.
    eng::Ref<eng::CanvasGroup> ref = group;
    eng::Tweens::Of(scene()).To<float>(
        group, [ref] { return ref ? ref->alpha() : 1.0f; },
        [ref](float a) {
          if (ref) ref->SetAlpha(a);
        },
        1.0f, kWinObjFade);
  }
  TaskUtil::Delay(
      this,
      [this, callback = std::move(callback)] {
        if (levelSound) levelSound->PlayWinSound();
        ShowAfter();
        if (tick) tick->SetActive(false);
        // Started only once the first wait ends, so the callback comes 2 s after Win was called.
        if (callback) TaskUtil::Delay(this, callback, kWinStep);
      },
      kWinStep);
}
