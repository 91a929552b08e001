#include "app/game_app.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "app/input_recorder.h"
#include "app/modules.h"
#include "app/scenario_runner.h"
#include "app/scene_source.h"
#include "engine/audio/sdl/sdl_audio_device.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/io/folders.h"
#include "engine/io/prefs.h"
#include "engine/platform/desktop_window.h"
#include "engine/platform/headless_renderer.h"
#include "engine/platform/input.h"
#include "engine/platform/open_link.h"
#include "engine/platform/screen.h"
#include "engine/platform/sdl_link_opener.h"
#include "engine/platform/share_sheet.h"
#include "engine/ui/sdl/share_dialog.h"

namespace app {
namespace {

std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "RequestStop runs in signal handlers");
static_assert(kFrameStep == eng::kHeadlessFrameTime, "one game step in the window and headless");

// SDL falls back to its invisible offscreen driver when there is no display, and a window
// nobody sees is no use: without a display (or a driver the user picked) the window path
// refuses to start.
bool HasDisplay() {
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

uint64_t SeedFromClock() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

}  // namespace

GameApp::GameApp(AppOptions options, std::ostream* out, std::ostream* failures)
    : options_(std::move(options)),
      out_(out ? *out : std::cout),
      failures_(failures ? *failures : std::cerr) {
  stopRequested = false;
  if (!options_.script.empty()) {
    ScenarioScript script;
    if (LoadScenarioScript(options_.script, script, scriptError_)) script_ = std::move(script);
    // The run prints its log itself, with frame numbers; stderr is left to the failures.
    eng::Log::SetStderr(false);
    printSink_ = eng::Log::AddSink([this](eng::LogLevel level, const std::string& line) {
      out_ << '[' << (runner_ ? runner_->pendingFrame() : frames_) << "] "
           << (level == eng::LogLevel::Error ? "error: " : "") << line << '\n';
    });
    if (options_.dataDir.empty()) {
      scratchData_ = std::make_unique<eng::TempFolder>();
      options_.dataDir = scratchData_->path();
    }
  }
  eng::Folders::Configure(options_.dataDir);
  const std::string& data = eng::Folders::Persistent();
  logFile_ = std::make_unique<eng::LogFile>(data + "/tinderloft.log");
  eng::Log::Info(
      eng::LogLine("data folder ", data, ", temporary folder ", eng::Folders::Temporary()));
  eng::Prefs::Open(data + "/settings.db");

  if (script_ && script_->seed) {
    seed_ = *script_->seed;
  } else if (options_.seed) {
    seed_ = *options_.seed;
  } else {
    seed_ = options_.script.empty() ? SeedFromClock() : kScenarioSeed;
  }
  eng::Random::Seed(seed_);
  eng::Log::Info(eng::LogLine("random seed ", seed_, " (replay with --seed ", seed_, ")"));

  // Headless runs keep what the game opens, for the snapshot; the window hands it on.
  eng::OpenLink::Install(nullptr);
  eng::ShareSheet::Install(nullptr);
  RegisterModules();
  scene_ = std::make_unique<eng::Scene>();
}

GameApp::~GameApp() {
  scene_.reset();
  eng::Prefs::Close();
  logFile_.reset();
  if (!options_.script.empty()) {
    eng::Log::RemoveSink(printSink_);
    eng::Log::SetStderr(true);
  }
}

bool GameApp::LoadStartScene() {
  if (options_.scene.empty()) return true;
  if (!LoadSceneFrom(options_.scene, *scene_)) return false;
  eng::Log::Info("scene " + options_.scene + " loaded");
  return true;
}

bool GameApp::ShouldContinue() const {
  return !stopRequested && (!options_.frames || frames_ < *options_.frames);
}

int GameApp::Run() {
  int code = !options_.script.empty() ? RunScript()
             : options_.windowed()    ? RunWindow()
                                      : RunHeadless();
  eng::Log::Info(eng::LogLine("stopped after ", frames_, " frames"));
  // Last, so that everything after "snapshot:" is the JSON.
  if (!options_.script.empty() && script_) out_ << "snapshot:\n" << snapshot_.dump(2) << '\n';
  return code;
}

int GameApp::RunWindow() {
  if (!HasDisplay()) {
    eng::Log::Error(
        "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); "
        "run with --headless");
    return 1;
  }
  std::string error;
  std::unique_ptr<eng::DesktopWindow> window = eng::DesktopWindow::Open({}, error);
  if (!window) {
    eng::Log::Error(error);
    return 1;
  }
  eng::UseSdlAudio();
  eng::UseDesktopLinks();
  eng::UseDesktopShareSheet();
  if (!LoadStartScene()) return 1;
  std::unique_ptr<InputRecorder> recorder;
  if (!options_.record.empty()) {
    recorder = std::make_unique<InputRecorder>(
        RecordingDef{options_.scene, seed_, eng::Screen::width(), eng::Screen::height()});
  }
  window->Attach(*scene_);
  // Game time moves by the fixed step whatever the display does; vsync (or, without it, the
  // sleep below) holds the loop to the step in wall time, and a stall is not caught up.
  using Clock = std::chrono::steady_clock;
  const auto step = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(static_cast<double>(kFrameStep)));
  auto deadline = Clock::now();
  while (ShouldContinue() && window->PollEvents()) {
    if (recorder) recorder->Observe(frames_);
    scene_->Frame(kFrameStep);
    ++frames_;
    deadline += step;
    auto now = Clock::now();
    if (now < deadline) {
      std::this_thread::sleep_until(deadline);
    } else if (now - deadline > 4 * step) {
      deadline = now;
    }
  }
  window.reset();
  if (recorder) {
    if (!recorder->Write(options_.record, frames_, error)) {
      eng::Log::Error(error);
      return 1;
    }
    eng::Log::Info(eng::LogLine("recorded ", frames_, " frames to ", options_.record));
  }
  return 0;
}

int GameApp::RunHeadless() {
  std::unique_ptr<eng::HeadlessRenderer> renderer;
  if (!options_.screenshot.empty()) {
    renderer = std::make_unique<eng::HeadlessRenderer>(options_.width, options_.height);
    if (!renderer->ok()) {
      eng::Log::Error(renderer->error());
      return 1;
    }
    renderer->Attach(*scene_);
    // A screenshot of frame 0 is nothing: at least one frame runs.
    if (!options_.frames) options_.frames = 1;
  } else {
    renderer = std::make_unique<eng::HeadlessRenderer>(options_.width, options_.height);
    if (renderer->ok()) renderer->AttachForPictures(*scene_);
  }
  if (!LoadStartScene()) return 1;
  while (ShouldContinue()) {
    eng::Input::BeginFrame();
    scene_->Frame(kFrameStep);
    ++frames_;
  }
  if (!options_.screenshot.empty()) {
    std::string error;
    if (!renderer->WriteScreen(options_.screenshot, error)) {
      eng::Log::Error(options_.screenshot + ": " + error);
      return 1;
    }
    eng::Log::Info(
        eng::LogLine("screenshot of frame ", frames_, " written to ", options_.screenshot));
  }
  return 0;
}

int GameApp::RunScript() {
  if (!script_) {
    failures_ << scriptError_ << '\n';
    return 2;
  }
  int width = script_->screenWidth.value_or(options_.width);
  int height = script_->screenHeight.value_or(options_.height);
  std::unique_ptr<eng::HeadlessRenderer> renderer;
  if (!options_.screenshot.empty()) {
    renderer = std::make_unique<eng::HeadlessRenderer>(width, height);
    if (!renderer->ok()) {
      eng::Log::Error(renderer->error());
      return 1;
    }
    renderer->Attach(*scene_);
  } else {
    // No screen is drawn, but the share picture still renders its camera.
    renderer = std::make_unique<eng::HeadlessRenderer>(width, height);
    if (renderer->ok()) renderer->AttachForPictures(*scene_);
  }
  ScenarioRunner runner(*script_, *scene_, failures_);
  runner_ = &runner;
  int code = runner.Run(options_.scene);
  frames_ = runner.pendingFrame();
  runner_ = nullptr;
  if (renderer && !options_.screenshot.empty()) {
    std::string error;
    if (!renderer->WriteScreen(options_.screenshot, error)) {
      failures_ << options_.screenshot << ": " << error << '\n';
      code = 1;
    }
  }
  snapshot_ = runner.snapshot();
  if (code != 0) {
    failures_ << options_.script << ": " << runner.failures().size() << " failure(s)\n";
  }
  return code;
}

void GameApp::RequestStop() {
  stopRequested = true;
}

}  // namespace app
