// The screen the player sees first at launch.

#include "audio/sound_manager/sound_manager.h"
#include "core/level/game_controller.h"
#include "core/settings/section_settings.h"
#include "ui/controller/ui_controller.h"
#include "ui/gameplay/game_play.h"
#include "ui/home/home.h"
#include "ui/list_level/list_level.h"

void UIController::ChooseFirstScreen() {
  // Tool and test scenes without the home screen have no first screen to choose.
  GameController* game = GameController::instance;
  if (!home || !game) return;
  // The game controller starts first (it comes before this controller in the scene) and has
  // taken the level in play from the stored progress by now.
  constexpr int last = SectionSettings::TotalLevel;
  SoundManager* sound = SoundManager::instance;
  const SoundManager::ClipList* music = nullptr;
  if (SectionSettings::FirstOpen() && game->currentLevelID != last) {
    SectionSettings::SetFirstOpen(false);
    home->OnClose();
    game->LoadLevel(SectionSettings::CurrentLevel());
    if (gamePlay) gamePlay->OnOpen();
    if (sound) music = &sound->listMusicGamePlay;
  } else if (game->currentLevelID == last) {
    home->OnClose();
    if (listLevel) listLevel->OnOpen(false);
    if (sound) music = &sound->listMusicSelectLevel;
  } else if (sound) {
    // The home screen, which the scene shows at launch, stays in front.
    music = &sound->listMusicMainMenu;
  }
  if (music) sound->PlayBackgroundSound(*music, false);
}
