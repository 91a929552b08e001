/*
 * Runs the title screen: the sound picture and music, the delayed promotion card, the settings
 * group's animation, and the ways into play and to the level list. Both ways pass a member
 * function to AfterScreenFade, which calls it from the fade's callback, and both call OnClose, so
 * the settings group is closed and the card hidden whichever is taken. The two settings flags are
 * set together when an animation starts and cleared together by ResetZoomSetting.
 */
#include "ui/home/home.h"

#include "audio/sound_manager/sound_manager.h"
#include "core/delay/task_util.h"
#include "core/level/game_controller.h"
#include "engine/core/check.h"
#include "engine/tween/tween_component.h"
#include "services/bridge/bridge.h"
#include "services/cross/cross_ads_event.h"
#include "ui/controller/ui_controller.h"
#include "ui/gameplay/game_play.h"
#include "ui/list_level/list_level.h"

void Home::Reflect(eng::Fields<Home>& f) {
  f.Add("listSettingButton", &Home::listSettingButton);
  f.Add("soundImage", &Home::soundImage).Required();
  f.Add("soundEnableSprite", &Home::soundEnableSprite);
  f.Add("soundDisableSprite", &Home::soundDisableSprite);
  f.Method("OnOpen", &Home::OnOpen);
  f.Method("OnClose", &Home::OnClose);
  f.Method("OnClickBtnPlay", &Home::OnClickBtnPlay);
  f.Method("OnClickSelectLevel", &Home::OnClickSelectLevel);
  f.Method("OnSettingButtonClick", &Home::OnSettingButtonClick);
  f.Method("OnSoundButtonClick", &Home::OnSoundButtonClick);
}

void Home::Start() {
  UpdateSoundState();
  ShowCrossAdsLater(kCrossAdsStartDelay);
}

void Home::ShowCrossAdsLater(float delay) {
  TaskUtil::Delay(
      this,
      [] {
        UIController* ui = UIController::instance;
        if (ui && ui->crossAdsHome) ui->crossAdsHome->ShowCrossAds();
      },
      delay);
}

void Home::OnOpen() {
  gameObject()->SetActive(true);
  UpdateSoundState();
  // With the state at None, GamePlay's buttons ignore presses.
  if (UIController* ui = UIController::instance) ui->SetState(State::None);
  if (SoundManager* sound = SoundManager::instance) {
    sound->PlayBackgroundSound(sound->listMusicMainMenu, true);
  }
  ShowCrossAdsLater(kCrossAdsOpenDelay);
}

void Home::OnClose() {
  // Hiding drops the wait that would clear isPlaySettingAnim. Without this reset, closing within
  // the half second of an animation would leave the flag true and the settings button ignored at
  // the next opening.
  ResetZoomSetting();
  UIController* ui = UIController::instance;
  if (ui && ui->crossAdsHome) ui->crossAdsHome->HideCrossAds();
  gameObject()->SetActive(false);
}

void Home::UpdateSoundState() {
  SoundManager* sound = SoundManager::instance;
  ENG_GUARD(sound);
  if (soundImage) {
    soundImage->sprite = sound->soundEnable ? soundEnableSprite : soundDisableSprite;
  }
  sound->UpdateMusicBG();
}

void Home::OnSoundButtonClick() {
  // The setting flips first, because UpdateSoundState reads it to choose the picture and then
  // updates the music.
  if (SoundManager* sound = SoundManager::instance) sound->SetSoundEnable(!sound->soundEnable);
  UpdateSoundState();
}

void Home::OnSettingButtonClick() {
  // Returns before the click sound too, so an ignored press is silent.
  if (isPlaySettingAnim) return;
  if (settingGroupShowing) {
    ZoomInSetting();
  } else {
    ZoomOutSetting();
  }
  if (SoundManager* sound = SoundManager::instance) sound->PlayAudioClip(sound->settingButton);
}

void Home::ZoomOutSetting() {
  PlaySettingAnim(true, kTweenOut);
}

void Home::ZoomInSetting() {
  PlaySettingAnim(false, kTweenIn);
}

void Home::PlaySettingAnim(bool show, const char* tweenId) {
  // Changes as the tweens start, so it tells where the group is heading, not where it is.
  // OnSettingButtonClick does not act on it halfway, because isPlaySettingAnim turns the press
  // away.
  settingGroupShowing = show;
  isPlaySettingAnim = true;
  for (auto& button : listSettingButton) {
    if (button) eng::RestartTweens(button.get(), tweenId);
  }
  // Owned by the home screen: hiding it drops the wait, and ResetZoomSetting frees the button.
  TaskUtil::Delay(
      this, [this] { isPlaySettingAnim = false; }, kSettingAnimTime);
}

void Home::ResetZoomSetting() {
  settingGroupShowing = false;
  isPlaySettingAnim = false;
  for (auto& button : listSettingButton) {
    if (!button) continue;
    // A pop still under way would otherwise grow the button again after the reset. Only the
    // authored tweens stop: a bounce of the button's own press must still end.
    for (eng::TweenComponent* tween : button->GetComponentsInChildren<eng::TweenComponent>(true)) {
      tween->tween().Kill();
    }
    button->transform()->SetLocalScale({0, 0, 0});
  }
}

// The screen and the controller are both tested again when the callback runs, so act receives a
// controller already known to be non-null and needs no test of its own.
void Home::AfterScreenFade(void (Home::*act)(UIController& screens)) {
  UIController* ui = UIController::instance;
  ENG_GUARD(ui);
  eng::Ref<Home> self = this;
  ui->StartFadeScreen([self, act] {
    UIController* screens = UIController::instance;
    if (self && screens) (self.get()->*act)(*screens);
  });
}

void Home::OnClickBtnPlay() {
  if (GameController* game = GameController::instance) game->PrepareLevel(game->currentLevelID);
  AfterScreenFade(&Home::StartPlaying);
  if (SoundManager* sound = SoundManager::instance) sound->PlayAudioClip(sound->playButton);
}

void Home::StartPlaying(UIController& screens) {
  OnClose();
  // Only the object is activated. GamePlay::OnOpen, which sets State::Play, is not called here, so
  // the overlay's buttons stay ignored until the state becomes Play.
  if (screens.gamePlay) screens.gamePlay->gameObject()->SetActive(true);
  if (GameController* game = GameController::instance) game->LoadLevel(game->currentLevelID);
  if (SoundManager* sound = SoundManager::instance) {
    sound->PlayBackgroundSound(sound->listMusicGamePlay, true);
  }
}

void Home::OnClickSelectLevel() {
  AfterScreenFade(&Home::OpenLevelList);
}

void Home::OpenLevelList(UIController& screens) {
  if (screens.hintObj) screens.hintObj->SetActive(true);
  GameController* game = GameController::instance;
  if (game) game->DestroyLevel();
  if (game && game->currentLevelID > GameController::kLastLevelWithoutAds) {
    if (Bridge* bridge = Bridge::instance()) {
      // Uses the same placement as the play screen's back button, since both lead to the level
      // list.
      bridge->ShowInterstitial(InterstitialPosition::BackButtonClick);
    }
  }
  if (SoundManager* sound = SoundManager::instance) {
    sound->PlayBackgroundSound(sound->listMusicSelectLevel, true);
  }
  OnClose();
  if (screens.listLevel) screens.listLevel->OnOpen(false);
}
