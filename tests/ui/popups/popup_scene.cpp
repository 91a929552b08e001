/*
 * Brings up the whole game scene for the popup tests and steps it frame by frame. SetUp prepares
 * the log, modules, screen, random seed and settings store. LoadGame then writes the keys and
 * loads the scene, and has to come before Play and the win or loss helpers, which reach the
 * controllers through their instances.
 */
#include "tests/ui/popups/popup_scene.h"

#include "app/modules.h"
#include "app/scene_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/io/prefs.h"
#include "engine/platform/screen.h"
#include "engine/prefab/template_cache.h"
#include "ui/gameplay/game_play.h"
#include "ui/home/home.h"

void PopupSceneTest::SetUp() {
  eng::Log::SetStderr(false);
  sink_ = eng::Log::AddSink([this](eng::LogLevel level, const std::string& line) {
    log_.push_back(line);
    if (level == eng::LogLevel::Error) errors_.push_back(line);
  });
  app::RegisterModules();
  eng::Screen::SetSize(1080, 1920);
  eng::Random::Seed(7);
  ASSERT_TRUE(eng::Prefs::Open(folder_.File("settings.db")));
}

void PopupSceneTest::TearDown() {
  // The scene goes first, while the settings store and the log sink are still there for whatever
  // its objects do as they are destroyed. The templates follow once the scene no longer uses them.
  scene_.Clear();
  eng::UnloadUnusedTemplates();
  eng::Prefs::Close();
  eng::Log::RemoveSink(sink_);
  eng::Log::SetStderr(true);
}

void PopupSceneTest::LoadGame(const std::map<std::string, int>& keys) {
  eng::Prefs::SetInt("FirstOpenKey", 0);
  for (auto& [key, value] : keys) eng::Prefs::SetInt(key, value);
  ASSERT_TRUE(app::LoadSceneFrom("Main", scene_));
  scene_.Frame(kFrame);
  ASSERT_TRUE(GameController::instance && UIController::instance);
  ASSERT_TRUE(ui().winPopup && ui().losePopup && ui().listLevel);
}

void PopupSceneTest::Play(int id) {
  ui().home->OnClose();
  game().LoadLevel(id);
  ui().gamePlay->OnOpen();
  Run(0.1f);
}

void PopupSceneTest::WinAndWaitForPopup() {
  game().DoWin();
  // 1 s of the level's staging, then 0.5 s on the controller.
  Run(1.55f);
  ASSERT_TRUE(Shown(&winPopup()));
}

void PopupSceneTest::LoseAndWaitForPopup() {
  game().DoLose();
  Run(1.55f);
  ASSERT_TRUE(Shown(&losePopup()));
}

void PopupSceneTest::Run(float seconds) {
  // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses none:
  // 1.55 s gives 93 frames.
  for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) scene_.Frame(kFrame);
}

int PopupSceneTest::Lines(const std::string& text) const {
  int count = 0;
  for (auto& line : log_) count += line.find(text) != std::string::npos;
  return count;
}

int PopupSceneTest::StoredInt(const char* key) {
  return eng::Prefs::GetInt(key, -1);
}

std::string PopupSceneTest::LiveLevel() const {
  GameController* controller = GameController::instance;
  return controller && controller->liveLevel() ? controller->liveLevel()->name() : "";
}
