/*
 * Runs the popup of a won level. OnOpen moves the progress on at once, so the button handlers find
 * currentLevelID already at the next level, or still at the last one. Next, replay and home do
 * their work under the fade through ChangeScreen and close the popup there. Sharing keeps the
 * popup open and asks for a capture a little later. OnClose switches off the effects and the
 * capture canvas that were turned on meanwhile.
 */
#include "ui/popups/win_popup.h"

#include "audio/sound_manager/sound_manager.h"
#include "core/delay/task_util.h"
#include "core/level/game_controller.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "services/cross/cross_ads_event.h"
#include "ui/controller/ui_controller.h"
#include "ui/gameplay/game_play.h"
#include "ui/list_level/list_level.h"
#include "ui/progress/level_progress.h"

void WinPopup::Reflect(eng::Fields<WinPopup>& f) {
  ResultPopup::Reflect(f);
  f.Add("fxWin", &WinPopup::fxWin);
  f.Method("OnOpen", &WinPopup::OnOpen);
  f.Method("OnClose", &WinPopup::OnClose);
  f.Method("OnClickNextLevel", &WinPopup::OnClickNextLevel);
  f.Method("OnClickReplayLevel", &WinPopup::OnClickReplayLevel);
  f.Method("OnClickHome", &WinPopup::OnClickHome);
  f.Method("OnClickShareButton", &WinPopup::OnClickShareButton);
}

void WinPopup::OnOpen() {
  gameObject()->SetActive(true);
  eng::Log::Info("WinPopup open");
  if (SoundManager* sound = SoundManager::instance) {
    sound->PlayRandomAudioClip(sound->listDialogWin);
  }
  PopButtonsIn();
  // Before any button can act: the progress holds even if the player leaves for the list.
  AdvanceProgress();
  // Owned by the popup, so closing it within kStripDelay drops the call and the strip does not
  // open over the next screen.
  TaskUtil::Delay(
      this,
      [] {
        UIController* ui = UIController::instance;
        if (ui && ui->levelProgress) ui->levelProgress->OpenAtWinPopup();
      },
      kStripDelay);
  HoldNextButton();
  ShowCaption(tittleRandoms);
  FadeContentIn(nullptr);
  eng::Ref<WinPopup> self = this;
  // The effects wait until the level view has shrunk into its frame. The tween runs on that view,
  // not on the popup, hence the check that the popup is still there.
  ShrinkLevelView([self] {
    if (!self) return;
    for (auto& fx : self->fxWin) {
      if (fx) fx->gameObject()->SetActive(true);
    }
  });
  CheckRateLater();
  if (UIController* ui = UIController::instance) ShowCrossAdsLater(ui->crossAdsWinPopup.get());
}

void WinPopup::OnClose() {
  if (UIController* ui = UIController::instance; ui && ui->crossAdsWinPopup) {
    ui->crossAdsWinPopup->HideCrossAds();
  }
  // Off again, so that the next opening shows no effects before its own shrinking ends.
  for (auto& fx : fxWin) {
    if (fx) fx->gameObject()->SetActive(false);
  }
  UIController* ui = UIController::instance;
  if (ui && ui->captureCanvas) ui->captureCanvas->SetActive(false);
  ResetContent();
  gameObject()->SetActive(false);
}

void WinPopup::OnClickNextLevel() {
  ChangeScreen([this](GameController& game, UIController& screens) {
    OnClose();
    // The progress is not advanced here: OnOpen has done it, and a second call would pass over a
    // level.
    if (PastTheLastLevel()) {
      OpenListAtItsEnd();
      return;
    }
    game.NextLevel();
    OfferInterstitial(InterstitialPosition::NextButtonClick);
    if (screens.gamePlay) screens.gamePlay->OnOpen();
  });
}

void WinPopup::OnClickReplayLevel() {
  ChangeScreen([this](GameController& game, UIController& screens) {
    OnClose();
    // The lose popup loads currentLevelID for its replay; here that id has already moved past the
    // won level, so the replay has its own call.
    game.RePlayOnWin();
    OfferInterstitial(InterstitialPosition::NextButtonClick);
    if (screens.gamePlay) screens.gamePlay->OnOpen();
  });
}

void WinPopup::OnClickHome() {
  ChangeScreen([this](GameController& game, UIController& screens) {
    game.DestroyLevel();
    OfferInterstitial(InterstitialPosition::BackToMainMenu);
    OnClose();
    if (screens.listLevel) screens.listLevel->OnOpen(false);
    if (screens.levelProgress) screens.levelProgress->OnClose();
    if (SoundManager* sound = SoundManager::instance) {
      sound->PlayBackgroundSound(sound->listMusicMainMenu, false);
    }
  });
}

void WinPopup::OnClickShareButton() {
  UIController* ui = UIController::instance;
  if (ui && ui->captureCanvas) ui->captureCanvas->SetActive(true);
  // The canvas is switched on first and the capture follows after kCaptureDelay; closing the popup
  // in between drops it.
  TaskUtil::Delay(
      this,
      [] {
        if (GameController* game = GameController::instance) game->CapturePose2WhenWin();
      },
      kCaptureDelay);
}
