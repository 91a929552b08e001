/*
 * Makes the controller and the screens around it usable from content. One function gives the
 * engine a table that pairs names with the controller's fields and methods, the other pairs seven
 * component types with the names content creates them by. The strings are the link to content, so
 * a member or class can be renamed freely only while its string stays.
 */
#include "ui/controller/register_ui_controller.h"

#include "ui/capture/image_capturing.h"
#include "ui/controller/ui_controller.h"
#include "ui/gameplay/game_play.h"
#include "ui/home/home.h"
#include "ui/list_level/list_level.h"
#include "ui/popups/lose_popup.h"
#include "ui/popups/win_popup.h"
#include "ui/progress/level_progress.h"
#include "ui/progress/progress_item.h"
#include "ui/rate/loading_ads_popup.h"

void UIController::Reflect(eng::Fields<UIController>& f) {
  f.Add("home", &UIController::home);
  f.Add("listLevel", &UIController::listLevel);
  f.Add("gamePlay", &UIController::gamePlay);
  f.Add("winPopup", &UIController::winPopup);
  f.Add("losePopup", &UIController::losePopup);
  f.Add("hintObj", &UIController::hintObj);
  f.Add("levelProgress", &UIController::levelProgress);
  f.Add("loadingAdsPopup", &UIController::loadingAdsPopup);
  f.Add("captureCanvas", &UIController::captureCanvas);
  f.Add("impact", &UIController::impact);
  f.Add("panelPopup", &UIController::panelPopup);
  f.Add("whiteBottomImage", &UIController::whiteBottomImage);
  f.Add("fadeScreen", &UIController::fadeScreen);
  // The five methods listed take no arguments, so a name is enough to call them; StartFadeScreen
  // and ShowImpact, which need arguments, are not in the table.
  f.Method("FadeInPanel", &UIController::FadeInPanel);
  f.Method("FadeInPanelForLoading", &UIController::FadeInPanelForLoading);
  f.Method("FadeOutPanel", &UIController::FadeOutPanel);
  f.Method("ShowWhiteImage", &UIController::ShowWhiteImage);
  f.Method("HideWhiteImage", &UIController::HideWhiteImage);
}

void RegisterUiControllerComponents(eng::ComponentRegistry& registry) {
  registry.Register<UIController>("UIController");
  registry.Register<GamePlay>("GamePlay");
  registry.Register<WinPopup>("WinPopup");
  registry.Register<LosePopup>("LosePopup");
  registry.Register<LevelProgress>("LevelProgress");
  registry.Register<ProgressItem>("ProgressItem");
  registry.Register<ImageCapturing>("ImageCapturing");
}
