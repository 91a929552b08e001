#include "app/game_app.h"

#include <atomic>
#include <chrono>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/io/folders.h"
#include "engine/io/prefs.h"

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
  scene_ = std::make_unique<eng::Scene>();
}

GameApp::~GameApp() {
  scene_.reset();
  eng::Prefs::Close();
  logFile_.reset();
}

int GameApp::Run() {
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
