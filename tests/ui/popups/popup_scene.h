#pragma once
// The game scene, content/Main.json, with every module registered, a fresh settings store and
// a 1080x1920 screen, stepped with fixed frames. Tests start a level the way the screens do,
// end it with the game controller's win or loss, and drive the popups from there.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/level/game_controller.h"
#include "engine/io/temp_folder.h"
#include "engine/scene/scene.h"
#include "services/bridge/bridge.h"
#include "ui/controller/ui_controller.h"
#include "ui/gameplay/game_play.h"
#include "ui/home/home.h"
#include "ui/list_level/list_level.h"
#include "ui/popups/lose_popup.h"
#include "ui/popups/win_popup.h"

class PopupSceneTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  void SetUp() override;
  void TearDown() override;

  /// Stores keys (whole numbers), then loads the scene; the home screen is in front.
  void LoadGame(const std::map<std::string, int>& keys);
  /// Leaves the home screen for level id, as the list's level button does at the fade's peak.
  void Play(int id);
  /// Ends the level in play with a win (or a loss) and runs until its popup has opened.
  void WinAndWaitForPopup();
  void LoseAndWaitForPopup();
  void Run(float seconds);

  /// Log lines containing text written since the last ClearLog.
  int Lines(const std::string& text) const;
  void ClearLog() { log_.clear(); }
  std::vector<std::string> Errors() const { return errors_; }

  static int StoredInt(const char* key);
  GameController& game() { return *GameController::instance; }
  UIController& ui() { return *UIController::instance; }
  WinPopup& winPopup() { return *ui().winPopup; }
  LosePopup& losePopup() { return *ui().losePopup; }
  /// The level template's name of the live level ("lv12"), "" without one.
  std::string LiveLevel() const;
  static bool Shown(const eng::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

  eng::TempFolder folder_;
  eng::Scene scene_;

 private:
  std::vector<std::string> log_;
  std::vector<std::string> errors_;
  int sink_ = 0;
};
