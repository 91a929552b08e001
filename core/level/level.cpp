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
  if (eng::CanvasGroup* before = canvasGroupBefore.get()) {
    before->SetAlpha(0);
    before->gameObject()->SetActive(false);
  }
  if (eng::CanvasGroup* after = canvasGroupAfter.get()) {
    after->gameObject()->SetActive(true);
    after->SetAlpha(1);
  }
}

void Level::ShowPose2() {
  ShowAfter();
}

void Level::Win(Callback callback) {
  if (tick) tick->SetActive(true);
  if (SoundManager::instance) SoundManager::instance->PlayTrueSound();
  if (eng::CanvasGroup* group = canvasGroupWinObj.get()) {
    eng::Ref<eng::CanvasGroup> ref = group;
    eng::Tweens::Of(scene()).To<float>(
        group,
        [ref] {
          eng::CanvasGroup* g = ref.get();
          return g ? g->alpha() : 1.0f;
        },
        [ref](float a) {
          if (eng::CanvasGroup* g = ref.get()) g->SetAlpha(a);
        },
        1.0f, kWinObjFade);
  }
  TaskUtil::Delay(
      this,
      [this, callback = std::move(callback)] {
        if (levelSound) levelSound->PlayWinSound();
        ShowAfter();
        if (tick) tick->SetActive(false);
        if (callback) TaskUtil::Delay(this, callback, kWinStep);
      },
      kWinStep);
}
