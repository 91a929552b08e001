/*
 * Runs the popup of a lost level on the steps inherited from ResultPopup. OnOpen starts the sound,
 * the tweens and the delayed calls side by side. Replay and home do their work under the fade
 * through ChangeScreen. A skip takes three stages instead: the rewarded video, then OnSkipGranted,
 * which moves the progress on, then GoOnAfterSkip under a fade of its own. These stages run from
 * callbacks that hold a Ref and check it, since the popup may be gone by then.
 */
#include "ui/popups/lose_popup.h"

#include "audio/sound_manager/sound_manager.h"
#include "core/level/game_controller.h"
#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "services/bridge/bridge.h"
#include "services/cross/cross_ads_event.h"
#include "ui/controller/ui_controller.h"
#include "ui/gameplay/game_play.h"
#include "ui/list_level/list_level.h"
#include "ui/progress/level_progress.h"
#include "ui/rate/loading_ads_popup.h"

void LosePopup::Reflect(eng::Fields<LosePopup>& f) {
  ResultPopup::Reflect(f);
  f.Add("oopsSkeleton", &LosePopup::oopsSkeleton);
  f.Add("levelPicture", &LosePopup::levelPicture);
  f.Method("OnOpen", &LosePopup::OnOpen);
  f.Method("OnClose", &LosePopup::OnClose);
  f.Method("OnClickNextLevel", &LosePopup::OnClickNextLevel);
  f.Method("OnClickReplayLevel", &LosePopup::OnClickReplayLevel);
  f.Method("OnClickHome", &LosePopup::OnClickHome);
}

void LosePopup::OnOpen() {
  gameObject()->SetActive(true);
  eng::Log::Info("LosePopup open");
  if (SoundManager* sound = SoundManager::instance) sound->PlayLose();
  PopButtonsIn();
  HoldNextButton();
  ShowCaption(tittleRandoms);
  eng::Ref<eng::SkeletonGraphic> oops = oopsSkeleton;
  // The character comes in only when the fade has completed; with container unset, FadeContentIn
  // returns early and this animation does not play.
  FadeContentIn([oops] {
    if (oops) oops->SetAnimation(0, kOopsIn, false);
  });
  ShrinkLevelView(nullptr);
  ShowLossPicture();
  CheckRateLater();
  if (UIController* ui = UIController::instance) ShowCrossAdsLater(ui->crossAdsLosePopup.get());
}

void LosePopup::ShowLossPicture() {
  if (!levelPicture) return;
  GameController* game = GameController::instance;
  std::shared_ptr<eng::Texture> picture = game ? game->lossPicture() : nullptr;
  // A new sprite is made only when the texture differs from the one already held, so opening again
  // with the same picture reuses it.
  if (picture && (!lossSprite_ || lossSprite_->texture != picture)) {
    lossSprite_ = eng::Sprite::Create(picture);
  }
  if (picture) levelPicture->SetSprite(lossSprite_);
  // With no picture the image is hidden, because it may still carry the sprite of an earlier loss.
  levelPicture->gameObject()->SetActive(picture != nullptr);
}

void LosePopup::OnClose() {
  if (UIController* ui = UIController::instance; ui && ui->crossAdsLosePopup) {
    ui->crossAdsLosePopup->HideCrossAds();
  }
  ResetContent();
  if (levelPicture) levelPicture->gameObject()->SetActive(false);
  if (oopsSkeleton) oopsSkeleton->SetAnimation(0, kOopsOut, false);
  gameObject()->SetActive(false);
}

void LosePopup::OnClickNextLevel() {
  // Granted only once a video has closed; without one the popup stays as it is.
  eng::Ref<LosePopup> self = this;
  AskForRewardedVideo([self] {
    if (self) self->OnSkipGranted();
  });
}

void LosePopup::OnSkipGranted() {
  // The progress moves first, so the skip counts even when there is no UIController to run the
  // fade.
  AdvanceProgress();
  UIController* ui = UIController::instance;
  ENG_GUARD(ui);
  eng::Ref<LosePopup> self = this;
  ui->StartFadeScreen([self] {
    if (self) self->GoOnAfterSkip();
  });
}

void LosePopup::GoOnAfterSkip() {
  OnClose();
  GameController* game = GameController::instance;
  UIController* ui = UIController::instance;
  if (!game || !ui) return;
  if (PastTheLastLevel()) {
    OpenListAtItsEnd();
    return;
  }
  // OnSkipGranted has already moved currentLevelID on, so this loads the level after the skipped
  // one.
  game->LoadLevel(game->currentLevelID);
  OfferInterstitial(InterstitialPosition::NextButtonClick);
  if (ui->gamePlay) ui->gamePlay->gameObject()->SetActive(true);
}

void LosePopup::OnClickReplayLevel() {
  ChangeScreen([this](GameController& game, UIController& screens) {
    OnClose();
    // A loss leaves currentLevelID alone, so this is the lost level again, the one ChangeScreen
    // has just prepared.
    game.LoadLevel(game.currentLevelID);
    OfferInterstitial(InterstitialPosition::NextButtonClick);
    if (screens.gamePlay) screens.gamePlay->gameObject()->SetActive(true);
  });
}

void LosePopup::OnClickHome() {
  ChangeScreen([this](GameController& game, UIController& screens) {
    game.DestroyLevel();
    OfferInterstitial(InterstitialPosition::BackToMainMenu);
    if (screens.levelProgress) screens.levelProgress->gameObject()->SetActive(false);
    if (screens.listLevel) screens.listLevel->OnOpen(false);
    if (SoundManager* sound = SoundManager::instance) {
      sound->PlayBackgroundSound(sound->listMusicMainMenu, true);
    }
    OnClose();
  });
}
