/*
 * Builds a headless run of the game and steps it one frame at a time from scripted input. Log,
 * folders, settings, modules, input and screen are set up before the scene loads, and the scene is
 * destroyed before the settings close. Loading a level refreshes the kept hand, through which the
 * arm is reached. Frames given in world points become pixels first, so both kinds share one
 * input-then-scene step.
 */
#include "bench/game/game_scene.h"

#include "app/modules.h"
#include "engine/core/log.h"
#include "engine/io/folders.h"
#include "engine/io/prefs.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/prefab/scene_loader.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace bench {

GameScene::GameScene(std::initializer_list<StoredKey> stored) {
  eng::Log::SetStderr(false);
  sink_ = eng::Log::AddSink([this](eng::LogLevel level, const std::string&) {
    if (level == eng::LogLevel::Error) ++errorLines_;
  });
  eng::Folders::Configure(data_.path());
  eng::Prefs::Open(data_.path() + "/settings.db");
  for (const StoredKey& k : stored) eng::Prefs::SetInt(k.key, k.value);
  app::RegisterModules();
  eng::Input::Reset();
  eng::Screen::SetSize(1080, 1920);
  scene_ = std::make_unique<eng::Scene>();
  if (!eng::LoadScene("Main", *scene_)) {
    error_ = "content/Main.json did not load";
  } else if (!GameController::instance) {
    error_ = "the main scene has no GameController";
  } else {
    // The first frame: a first run opens straight into play, a later one on the home screen.
    scene_->Frame(eng::kFrameStep);
  }
}

GameScene::~GameScene() {
  // The scene goes while the settings and the sink still serve its teardown; the sink captures
  // this, so it must not outlive the object.
  scene_.reset();
  eng::Prefs::Close();
  eng::Input::Reset();
  eng::Log::RemoveSink(sink_);
}

void GameScene::LoadLevel(int id) {
  controller().LoadLevel(id);
  eng::GameObject* live = controller().liveLevel();
  auto hands = live ? live->GetComponentsInChildren<DragHand>(true) : std::vector<DragHand*>{};
  // With no live level or no hand, the reference is emptied.
  hand_ = hands.empty() ? nullptr : hands.front();
}

bool GameScene::StartLevel(int id) {
  LoadLevel(id);
  // The hand takes a finger a moment after the level appears.
  for (int i = 0; i < 20; ++i) Frame(false, {});
  // This also turns ok() false, and a later successful start does not clear it.
  if (!hand() || !arm()) error_ = "level " + std::to_string(id) + " has no hand with an arm";
  return hand() && arm();
}

eng::Vec2 GameScene::Pixels(eng::Vec2 world) const {
  eng::Camera* camera = eng::Camera::main();
  // Without a main camera every point maps to pixel (0, 0).
  eng::Vec3 screen = camera ? camera->WorldToScreenPoint({world.x, world.y, 0}) : eng::Vec3{};
  return {screen.x, screen.y};
}

void GameScene::Frame(bool down, eng::Vec2 world) {
  FramePixels(down, Pixels(world));
}

void GameScene::FramePixels(bool down, eng::Vec2 pixels) {
  // Input is set before the scene runs, so this frame already sees it.
  eng::Input::BeginFrame();
  eng::Input::SetPointerPosition(pixels);
  eng::Input::SetButton(0, down);
  scene_->Frame(eng::kFrameStep);
}

}  // namespace bench
