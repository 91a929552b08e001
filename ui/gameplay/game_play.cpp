/*
 * Shows and hides the play overlay, switching the interface state with it, and carries out its
 * button presses. A press is first tested against State::Play, then handed on: leaving goes
 * through the screen fade, skip and hint through a rewarded video. The callbacks run later, so
 * they look up the singletons and the level again.
 */
#include "ui/gameplay/game_play.h"

#include "audio/sound_manager/sound_manager.h"
#include "core/level/game_controller.h"
#include "core/level/level_content.h"
#include "engine/scene/game_object.h"
#include "services/bridge/bridge.h"
#include "ui/controller/ui_controller.h"
#include "ui/list_level/list_level.h"
#include "ui/progress/level_progress.h"
#include "ui/rate/loading_ads_popup.h"

namespace {

// The buttons act only while a level is played; the test is made at the press.
bool Playing() {
  // False also without a UIController, so OnClickSelectLevel may use the instance unchecked after
  // this test.
  return UIController::instance && UIController::instance->CurrentState() == State::Play;
}

// Borrowed from the controller and null when there is none or it holds no level; look it up anew
// in each callback instead of capturing it.
LevelContent* LevelInPlay() {
  return GameController::instance ? GameController::instance->currentLevel.get() : nullptr;
}

}  // namespace

void GamePlay::OnOpen() {
  gameObject()->SetActive(true);
  if (UIController::instance) UIController::instance->SetState(State::Play);
}

void GamePlay::OnClose() {
  gameObject()->SetActive(false);
  if (UIController::instance) UIController::instance->SetState(State::None);
}

void GamePlay::OnClickSelectLevel() {
  if (!Playing()) return;
  if (LevelContent* level = LevelInPlay()) level->Hint(false);
  eng::Ref<GamePlay> self = this;
  UIController::instance->StartFadeScreen([self] {
    UIController* ui = UIController::instance;
    if (!self || !ui) return;
    // Undoes the hiding done by OnClickWatchHintVideo, so a hint watched in this level does not
    // leave hintObj off for the next.
    if (ui->hintObj) ui->hintObj->SetActive(true);
    if (ui->levelProgress) ui->levelProgress->gameObject()->SetActive(false);
    GameController* game = GameController::instance;
    if (game) game->DestroyLevel();
    if (SoundManager* sound = SoundManager::instance) {
      sound->PlayBackgroundSound(sound->listMusicSelectLevel, true);
    }
    if (game && game->currentLevelID > GameController::kLastLevelWithoutAds) {
      if (Bridge* bridge = Bridge::instance()) {
        bridge->ShowInterstitial(InterstitialPosition::BackButtonClick);
      }
    }
    self->OnClose();
    // False centres the list on index currentLevelID - 1, so 11 for level 12.
    if (ui->listLevel) ui->listLevel->OnOpen(false);
  });
}

void GamePlay::OnClickSkipLevel() {
  if (!Playing()) return;
  // Granted only once a video has closed, which may be long after the press.
  AskForRewardedVideo([] {
    GameController* game = GameController::instance;
    if (!game) return;
    game->DoWin();
    if (LevelContent* level = LevelInPlay()) {
      level->Chay(true);
      level->OnSkipLevel();
    }
  });
}

void GamePlay::OnClickWatchHintVideo() {
  if (!Playing()) return;
  AskForRewardedVideo([] {
    UIController* ui = UIController::instance;
    if (ui && ui->hintObj) ui->hintObj->SetActive(false);
    if (LevelContent* level = LevelInPlay()) level->Hint(true);
    if (SoundManager* sound = SoundManager::instance) sound->PlayAudioClip(sound->hintButton);
    Bridge* bridge = Bridge::instance();
    if (bridge && GameController::instance) {
      bridge->SendEventWatchHintLevel(GameController::instance->currentLevelID);
    }
  });
}
