/*
 * Draws one level button from the stored status of its ID and answers taps on it. ListLevel sets
 * the ID, asks for the look through UpdateItem, and switches container on and off as the list
 * scrolls. A tap on a level that can be chosen prepares it at once and loads it inside the screen
 * fade; a tap on a locked one plays a sound and shakes container.
 */
#include "ui/list_level/item_level.h"

#include <cmath>
#include <string>

#include "audio/sound_manager/sound_manager.h"
#include "core/level/game_controller.h"
#include "core/settings/level_status.h"
#include "engine/core/check.h"
#include "engine/core/math.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "services/bridge/bridge.h"
#include "ui/controller/ui_controller.h"
#include "ui/gameplay/game_play.h"
#include "ui/list_level/list_level.h"

void ItemLevel::Reflect(eng::Fields<ItemLevel>& f) {
  f.Add("ID", &ItemLevel::ID);
  f.Add("button", &ItemLevel::button).Required();
  f.Add("idText", &ItemLevel::idText).Required();
  f.Add("bgImage", &ItemLevel::bgImage).Required();
  f.Add("bgImagePass", &ItemLevel::bgImagePass);
  f.Add("bgImageLock", &ItemLevel::bgImageLock);
  f.Add("bgImageProcessing", &ItemLevel::bgImageProcessing);
  f.Add("iconProcessing", &ItemLevel::iconProcessing).Required();
  f.Add("iconPassing", &ItemLevel::iconPassing).Required();
  f.Add("iconLock", &ItemLevel::iconLock).Required();
  f.Add("container", &ItemLevel::container).Required();
  f.Method("OnLevelButtonClick", &ItemLevel::OnLevelButtonClick);
  f.Method("OnLockedLevelClick", &ItemLevel::OnLockedLevelClick);
}

void ItemLevel::Init(int id) {
  ID = id;
  if (idText) idText->text = std::to_string(id);
  // The flag is set without touching container, so call Init only while container is active;
  // otherwise ShowByOptimize would take it for shown and return early.
  showInUI = true;
  UpdateItem();
}

void ItemLevel::UpdateUI() {
  UpdateItem();
}

// The status is looked up by ID, so ID must be set first. Nothing watches the stored progress: a
// change shows only when this runs again.
void ItemLevel::UpdateItem() {
  switch (StoredLevelStatus(ID)) {
    case LevelStatus::Done:
      ShowStatus(bgImagePass, true, iconPassing.get());
      break;
    case LevelStatus::Playing:
      ShowStatus(bgImageProcessing, true, iconProcessing.get());
      break;
    case LevelStatus::Lock:
      ShowStatus(bgImageLock, false, iconLock.get());
      break;
  }
}

void ItemLevel::ShowStatus(const eng::Asset<eng::Sprite>& background, bool choosable,
                           eng::GameObject* shownIcon) {
  if (bgImage) bgImage->sprite = background;
  if (button) button->SetEnabled(choosable);
  // Comparing each icon with shownIcon turns off whatever an earlier status had shown. If
  // shownIcon is null, every icon that is set goes off.
  for (eng::GameObject* icon : {iconProcessing.get(), iconPassing.get(), iconLock.get()}) {
    if (icon) icon->SetActive(icon == shownIcon);
  }
}

void ItemLevel::ShowByOptimize() {
  if (showInUI) return;
  if (container) container->SetActive(true);
  showInUI = true;
}

void ItemLevel::HideByOptimize() {
  if (!showInUI) return;
  // Only the content is switched off; ListLevel::OnChangeValue still reads this item's own
  // position to decide when to show it again.
  if (container) container->SetActive(false);
  showInUI = false;
}

void ItemLevel::OnLockedLevelClick() {
  SoundManager* sound = SoundManager::instance;
  if (sound) sound->PlayAudioClip(sound->lockedLevel);
  eng::RectTransform* content = container ? container->GetComponent<eng::RectTransform>() : nullptr;
  if (!content) return;
  // A swing left and right that dies away; a second tap starts it again from the middle.
  eng::Tweens& tweens = eng::Tweens::Of(scene());
  tweens.Kill(content);
  content->SetAnchoredPosition({0, content->anchoredPosition().y});
  eng::Ref<eng::RectTransform> shaken = content;
  auto swing = [shaken](float progress) {
    if (!shaken) return;
    // The sine makes three full swings while the first factor shrinks the width. At progress 1/12
    // x is 16 * 11/12, about 14.7; at 1/4 it is -12; at 3/4 only 4.
    const float x =
        kLockedShakeWidth * (1 - progress) * std::sin(progress * kLockedShakeSwings * 2 * eng::kPi);
    shaken->SetAnchoredPosition({x, shaken->anchoredPosition().y});
  };
  // Linear easing spaces the swings evenly, 0.1 seconds each. The tween is registered on content,
  // which is how the Kill above finds it on a second tap.
  tweens
      .To<float>(
          content, [] { return 0.0f; }, swing, 1.0f, kLockedShakeTime)
      .SetEase(eng::Ease::Linear)
      .OnComplete([shaken] {
        if (shaken) shaken->SetAnchoredPosition({0, shaken->anchoredPosition().y});
      });
}

void ItemLevel::OnLevelButtonClick() {
  SoundManager* sound = SoundManager::instance;
  if (sound) sound->PlayAudioClip(sound->choiceLevel);
  UIController* ui = UIController::instance;
  ENG_GUARD(ui);
  // Copied so that the callback does not depend on this item and loads the same level that is
  // prepared here.
  const int id = ID;
  if (GameController* game = GameController::instance) game->PrepareLevel(id);
  ui->StartFadeScreen([id] {
    UIController* screens = UIController::instance;
    if (!screens) return;
    if (SoundManager* music = SoundManager::instance) {
      music->PlayBackgroundSound(music->listMusicGamePlay, true);
    }
    if (screens->gamePlay) screens->gamePlay->gameObject()->SetActive(true);
    GameController* game = GameController::instance;
    // The level in play before the chosen one loads decides whether an ad may show.
    if (game && game->currentLevelID > GameController::kLastLevelWithoutAds) {
      if (Bridge* bridge = Bridge::instance()) {
        bridge->ShowInterstitial(InterstitialPosition::LoadLevel);
      }
    }
    if (game) game->LoadLevel(id);
    // The list's buttons are kept, so its next OnOpen shows them again without another Build.
    if (ListLevel* list = screens->listLevel.get(); list && list->container) {
      list->container->SetActive(false);
    }
  });
}
