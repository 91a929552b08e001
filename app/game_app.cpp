#include "app/game_app.h"

#include <atomic>
#include <chrono>
#include <cstdio>

#include "app/modules.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/io/folders.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/prefab/scene_loader.h"

namespace app {
namespace {

std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "RequestStop runs in signal handlers");

uint64_t SeedFromClock() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

}  // namespace

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {
  stopRequested = false;
  eng::Folders::Configure(options_.dataDir);
  const std::string& data = eng::Folders::Persistent();
  logFile_ = std::make_unique<eng::LogFile>(data + "/tinderloft.log");
  eng::Log::Info(
      eng::LogLine("data folder ", data, ", temporary folder ", eng::Folders::Temporary()));
  eng::Prefs::Open(data + "/settings.db");

  uint64_t seed = options_.seed ? *options_.seed : SeedFromClock();
  eng::Random::Seed(seed);
  eng::Log::Info(eng::LogLine("random seed ", seed, " (replay with --seed ", seed, ")"));

  if (!options_.headless) {
    std::printf("tinderloft: no desktop window yet, running headless\n");
    std::fflush(stdout);
  }
  RegisterModules();
  scene_ = std::make_unique<eng::Scene>();
}

GameApp::~GameApp() {
  scene_.reset();
  eng::Prefs::Close();
  logFile_.reset();
}

bool GameApp::LoadStartScene() {
  const std::string& path = options_.scene;
  if (path.empty()) return true;
  bool isFile = path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0;
  if (!isFile) return eng::LoadScene(path, *scene_).has_value();
  std::optional<std::string> text = eng::Resources::ReadFile(path);
  if (!text) {
    eng::Log::Error(path + ": cannot read the file");
    return false;
  }
  eng::SceneDocument document;
  std::string error;
  if (!eng::SceneDocument::Parse(*text, path, document, error)) {
    eng::Log::Error(error);
    return false;
  }
  return eng::BuildScene(document, *scene_).has_value();
}

int GameApp::Run() {
  if (!LoadStartScene()) return 1;
  if (!options_.scene.empty()) eng::Log::Info("scene " + options_.scene + " loaded");
  while (!stopRequested && (!options_.frames || frames_ < *options_.frames)) {
    scene_->Frame(kHeadlessFrameTime);
    ++frames_;
  }
  eng::Log::Info(eng::LogLine("stopped after ", frames_, " frames"));
  return 0;
}

void GameApp::RequestStop() {
  stopRequested = true;
}

}  // namespace app
