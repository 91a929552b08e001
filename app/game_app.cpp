#include "app/game_app.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>
#include <vector>

#include "app/input_recorder.h"
#include "app/modules.h"
#include "app/scenario_runner.h"
#include "app/scene_source.h"
#include "app/service_backends.h"
#include "app/share_dialog_look.h"
#include "core/level/game_controller.h"
#include "engine/audio/sdl/sdl_audio_device.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/replay_timing.h"
#include "engine/io/folder_lock.h"
#include "engine/io/folders.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/input.h"
#include "engine/platform/open_link.h"
#include "engine/platform/quit_request.h"
#include "engine/platform/screen.h"
#include "engine/platform/sdl/desktop_window.h"
#include "engine/platform/sdl/headless_renderer.h"
#include "engine/platform/sdl/sdl_link_opener.h"
#include "engine/platform/share_sheet.h"
#include "engine/ui/sdl/share_dialog.h"

namespace app {
namespace {

// Shared by the whole process, because a signal handler has no object to reach. The constructor
// clears it so that a stop meant for one GameApp does not end the next.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "RequestStop runs in signal handlers");

// SDL falls back to its invisible offscreen driver when there is no display, and a window
// nobody sees is no use: without a display (or a driver the user picked) the window path
// refuses to start.
bool HasDisplay() {
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as missing.
    if (value && *value) return true;
  }
  return false;
}

uint64_t SeedFromClock() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

}  // namespace

GameApp::GameApp(AppOptions options, std::ostream* out, std::ostream* failures, bool ownsProcess)
    : options_(std::move(options)),
      out_(out ? *out : std::cout),
      failures_(failures ? *failures : std::cerr),
      ownsProcess_(ownsProcess) {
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
    if (!options_.resume.empty() && script_ && !ReadResumeState()) script_.reset();
    if (options_.dataDir.empty()) {
      scratchData_ = std::make_unique<eng::TempFolder>();
      options_.dataDir = scratchData_->path();
    }
  }
  eng::Folders::Configure(options_.dataDir);
  const std::string& data = eng::Folders::Persistent();
  // Before anything of the folder is opened: the copy already on it owns its log and store.
  folderLock_ = std::make_unique<eng::FolderLock>(data);
  if (folderLock_->heldByAnother()) {
    eng::Log::Error(eng::LogLine("data folder ", data, " is in use by another copy of the game (",
                                 folderLock_->why(), "); quitting"));
    scene_ = std::make_unique<eng::Scene>();
    return;
  }
  std::error_code ignored;
  // A folder that could not be made has said so already, and nothing else can use it either.
  if (!folderLock_->held() && std::filesystem::is_directory(data, ignored)) {
    eng::Log::Error(eng::LogLine("cannot lock the data folder (", folderLock_->why(),
                                 "); another copy of the game could use it at the same time"));
  }
  logFile_ = std::make_unique<eng::LogFile>(data + "/tinderloft.log");
  if (scratchData_ || !removeDataAtEnd_.empty()) {
    // A scratch folder's name is new in every run: a replay's log must not carry it.
    eng::Log::Info("data folder: a scratch folder, removed at the end (--data-dir keeps one)");
  } else {
    eng::Log::Info(
        eng::LogLine("data folder ", data, ", temporary folder ", eng::Folders::Temporary()));
  }
  eng::Log::Info("content folder " + eng::Resources::Root());
  eng::Prefs::Open(data + "/settings.db");
  eng::Services::Install(LocalServices(DesktopServices()));
  // Runs without the window replay to the byte: the services answer on fixed frames and count
  // their timers in game time. The window keeps a phone's real pace.
  eng::SetReplayTiming(!options_.windowed());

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
  eng::QuitRequest::Clear();
  scene_ = std::make_unique<eng::Scene>();
}

GameApp::~GameApp() {
  // A copy that found the folder taken opened nothing of it, and must close nothing.
  if (!folderLock_->heldByAnother()) {
    scene_.reset();
    scriptRenderer_.reset();
    eng::Prefs::Close();
    logFile_.reset();
    folderLock_.reset();
    if (!removeDataAtEnd_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(removeDataAtEnd_, ignored);
    }
    eng::Services::Install(nullptr);
  }
  if (!options_.script.empty()) {
    eng::Log::RemoveSink(printSink_);
    eng::Log::SetStderr(true);
  }
  eng::SetReplayTiming(false);
}

bool GameApp::LoadStartScene() {
  // No scene name is not a failure: the run goes on with the empty scene from the constructor.
  if (options_.scene.empty()) return true;
  if (!LoadSceneFrom(options_.scene, *scene_)) return false;
  eng::Log::Info("scene " + options_.scene + " loaded");
  return true;
}

bool GameApp::ShouldContinue(int64_t frames) const {
  // The limit is compared with the frames already run: with --frames 3 the counts 0, 1 and 2 go on
  // and 3 stops.
  return !stopRequested && (!options_.frames || frames < *options_.frames);
}

int GameApp::Run() {
  if (folderLock_->heldByAnother()) return 1;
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
  eng::UseDesktopShareSheet(GameShareDialogLook());
  if (!LoadStartScene()) return 1;
  std::unique_ptr<InputRecorder> recorder;
  if (!options_.record.empty()) {
    recorder = std::make_unique<InputRecorder>(
        RecordingDef{options_.scene, seed_, eng::Screen::width(), eng::Screen::height()});
  }
  window->Attach(*scene_);
  eng::FrameLoop loop(*scene_);
  loop.Run(
      [&] {
        if (!ShouldContinue(loop.frames()) || !window->PollEvents()) return false;
        if (recorder) recorder->Observe(loop.frames());
        return true;
      },
      true);
  frames_ = loop.frames();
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
    // Without a screenshot to write, a renderer that fails to start is tolerated and the scene
    // simply runs unattached.
    if (renderer->ok()) renderer->AttachForPictures(*scene_);
  }
  if (!LoadStartScene()) return 1;
  if (!options_.frames) {
    eng::Log::Info("running headless until stopped (Ctrl-C, or give --frames N)");
  }
  eng::FrameLoop loop(*scene_);
  loop.Run([&] { return ShouldContinue(loop.frames()); }, false);
  frames_ = loop.frames();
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
  if (!options_.screenshot.empty()) {
    scriptRenderer_ = std::make_unique<eng::HeadlessRenderer>(width, height);
    if (!scriptRenderer_->ok()) {
      eng::Log::Error(scriptRenderer_->error());
      return 1;
    }
  } else {
    // No screen is drawn, but the share picture still renders its camera.
    scriptRenderer_ = std::make_unique<eng::HeadlessRenderer>(width, height);
    if (!scriptRenderer_->ok()) scriptRenderer_.reset();
  }
  AttachScriptRenderer();
  RunnerHost host;
  host.restart = [this] { return RestartScene(); };
  if (ownsProcess_) {
    host.kill = [this](const eng::Json& state, std::string& why) { KillAndResume(state, why); };
  }
  host.stopRequested = [] { return stopRequested.load(); };
  host.levelInPlay = []() -> eng::Transform* {
    eng::GameObject* level =
        GameController::instance ? GameController::instance->liveLevel() : nullptr;
    return level ? level->transform() : nullptr;
  };
  ScenarioRunner runner(*script_, *scene_, failures_, host);
  if (!resumeState_.is_null()) {
    std::string why;
    if (!runner.Resume(resumeState_, why)) {
      failures_ << options_.resume << ": " << why << '\n';
      return 2;
    }
  }
  runner_ = &runner;
  int code = runner.Run(options_.scene);
  frames_ = runner.pendingFrame();
  runner_ = nullptr;
  if (scriptRenderer_ && !options_.screenshot.empty()) {
    std::string error;
    if (!scriptRenderer_->WriteScreen(options_.screenshot, error)) {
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

eng::Scene* GameApp::RestartScene() {
  // As the window's close does: the scene goes with its shutdown hooks, then the store.
  scene_.reset();
  eng::Prefs::Close();
  logFile_.reset();
  // As a launch does, on the same folders and with the same seed.
  const std::string& data = eng::Folders::Persistent();
  logFile_ = std::make_unique<eng::LogFile>(data + "/tinderloft.log");
  eng::Prefs::Open(data + "/settings.db");
  // Seeds afresh instead of carrying on the sequence, so the restarted game draws the same numbers
  // as a new launch.
  eng::Random::Seed(seed_);
  scene_ = std::make_unique<eng::Scene>();
  AttachScriptRenderer();
  return scene_.get();
}

void GameApp::AttachScriptRenderer() {
  if (!scriptRenderer_) return;
  if (options_.screenshot.empty()) {
    scriptRenderer_->AttachForPictures(*scene_);
  } else {
    scriptRenderer_->Attach(*scene_);
  }
}

// Returns only on failure, with why set. When execv succeeds this process is gone and no
// destructor runs, so everything the next one needs must be in the file or the arguments.
void GameApp::KillAndResume(const eng::Json& state, std::string& why) {
  // The second condition covers a repeated kill: a resumed run has no scratchData_ of its own but
  // still has to pass on the duty to remove the folder.
  eng::Json saved = state;
  // The folder a run without --data-dir made is kept for the new process, which removes it.
  saved["removeData"] = scratchData_ != nullptr || !removeDataAtEnd_.empty();
  AppOptions next = options_;
  next.resume = eng::Folders::Temporary() + "/scenario-resume.json";
  {
    std::ofstream file(next.resume, std::ios::trunc);
    file << saved.dump();
    // Flushing here brings out a write error, such as a full disk, while the process can still
    // report it. The stream closes at the end of the block, before the new process reads the file.
    if (!file.flush()) {
      why = "cannot write " + next.resume + ": " + std::strerror(errno);
      return;
    }
  }
  // What was printed is the terminal's already; nothing else of this process is kept.
  out_.flush();
  failures_.flush();
  // exec throws away whatever still sits in this process's output buffers.
  std::fflush(nullptr);
  std::vector<std::string> args = ScriptArguments(next, seed_);
  args.insert(args.begin(), "tinderloft");
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must not change from here on; the program
  // name is inserted before this loop for that reason.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // On Linux this link names the running executable itself, so neither PATH nor the working
  // directory matters.
  execv("/proc/self/exe", argv.data());
  why = std::string("cannot start the game again: ") + std::strerror(errno);
}

bool GameApp::ReadResumeState() {
  std::ifstream file(options_.resume);
  // With exceptions off, a missing or broken file gives a discarded value, which the is_object
  // test below turns down.
  resumeState_ = eng::Json::parse(file, nullptr, false);
  file.close();
  // Removed before it is checked, so a saved state is used once at most, even when it is refused.
  std::remove(options_.resume.c_str());
  if (!resumeState_.is_object() || !resumeState_.contains("frame") ||
      !resumeState_["frame"].is_number_integer()) {
    scriptError_ = options_.resume + ": not a saved run of a script";
    resumeState_ = nullptr;
    return false;
  }
  // Gives log lines printed before the runner starts the frame at which the script goes on.
  frames_ = resumeState_["frame"].get<int64_t>();
  if (resumeState_.value("removeData", false)) removeDataAtEnd_ = options_.dataDir;
  return true;
}

void GameApp::RequestStop() {
  stopRequested = true;
}

bool GameApp::StopRequested() {
  return stopRequested;
}

}  // namespace app
