// The screens' side of a level's life: what the play screen, the progress strip, the hint button
// and the result popups show when the game controller loads a level, the hand decides it and
// the level has staged its outcome.

#include <string>

#include "ui/controller/ui_controller.h"
#include "ui/gameplay/game_play.h"
#include "ui/popups/lose_popup.h"
#include "ui/popups/win_popup.h"
#include "ui/progress/level_progress.h"

namespace {

std::string LevelNameOf(int id) {
  return "LEVEL " + std::to_string(id);
}

}  // namespace

void UIController::LevelPreparing(int id) {
  GamePlay* play = gamePlay.get();
  if (eng::Text* name = play ? play->levelName.get() : nullptr) name->Prepare(LevelNameOf(id));
}

void UIController::LevelLoading(int id) {
  if (GamePlay* play = gamePlay.get()) {
    if (eng::Text* name = play->levelName.get()) name->text = LevelNameOf(id);
    for (auto* button : {play->btnBack.get(), play->btnHint.get(), play->btnSkip.get()}) {
      if (button) button->SetEnabled(true);
    }
  }
  SetState(State::Play);
  if (hintObj) hintObj->SetActive(true);
}

void UIController::RoomStarting() {
  SetState(State::Play);
}

void UIController::LevelLoaded(int id, bool freeHint) {
  if (levelProgress) levelProgress->OpenAtGame(id);
  if (freeHint && hintObj) hintObj->SetActive(false);
}

void UIController::LevelDecided(bool won) {
  SetState(State::None);
  if (hintObj) hintObj->SetActive(false);
  if (won && levelProgress) levelProgress->SetOrderAtWin();
}

void UIController::ShowResult(bool won) {
  if (gamePlay) gamePlay->OnClose();
  if (won && winPopup) winPopup->OnOpen();
  if (!won && losePopup) losePopup->OnOpen();
}

void UIController::ScreenNarrowerThanReference() {
  HandleLevelProgressForMultiScene();
}
