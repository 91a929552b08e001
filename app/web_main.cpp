// tinderloft in a browser page. The page passes its query as the command line (?seed=1 is
// --seed 1); the game and its content sit in the page's file system, the player's data in a
// folder kept in IndexedDB. Once that folder is loaded, the same scene runs as on the desktop,
// in SDL2's window on the page's canvas, through the engine's frame loop: the browser calls for
// each frame (emscripten_set_main_loop), and each call is one step of it. The page has one
// thread: the ad network answers inside that step, and videos come from the browser's decoder.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/app_options.h"
#include "app/game_app.h"
#include "app/probe.h"
#include "app/scene_source.h"
#include "app/service_backends.h"
#include "app/stored_value.h"
#include "engine/audio/sdl/sdl_audio_device.h"
#include "engine/core/log.h"
#include "engine/io/folders.h"
#include "engine/io/resources.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/sdl/desktop_window.h"
#include "engine/platform/sdl/sdl_link_opener.h"
#include "engine/platform/web/page_keyboard.h"
#include "engine/platform/web/web_share_sheet.h"
#include "engine/platform/web/web_storage.h"
#include "engine/render/camera.h"
#include "engine/render/sdl/sprite_loader.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/video/web/web_video_decoder.h"
#include "ui/editor/room/room_link.h"
#include "ui/editor/room_editor.h"

namespace {

// Where the page's file system holds what the build preloaded, and the player's folder.
constexpr const char* kContentFolder = "/content";
constexpr const char* kBuiltContentFolder = "/built";
constexpr const char* kDataFolder = "/data";

// Lives as long as the page: the browser calls the frame step long after main returned.
struct PageRun {
  app::AppOptions options;
  std::unique_ptr<app::GameApp> game;
  std::unique_ptr<eng::DesktopWindow> window;
  std::unique_ptr<eng::FrameLoop> loop;
  /// The share link the page was opened on, until its room has been opened.
  std::string sharedRoom;
};

PageRun& Run() {
  static PageRun* run = new PageRun();
  return *run;
}

// What the page (and its tests) can see of the run.
// clang-format off
EM_JS(void, tl_page_stopped, (const char* why), { Module.tlStopped = UTF8ToString(why); });
EM_JS(void, tl_page_frames, (double frames, double stepMs), {
  if (!Module.tlFrames) {
    performance.mark("first frame");
    if (Module.onFirstFrame) setTimeout(Module.onFirstFrame, 0);
  }
  Module.tlFrames = frames;
  Module.tlStepMs = (Module.tlStepMs || 0) + stepMs;
});
EM_JS(void, tl_page_started, (), {
  performance.mark("game built");
  Module.tlStarted = true;
});
// The steps of the page's start, on the browser's performance timeline (the page's tests print
// them beside the time to the first frame).
EM_JS(void, tl_page_mark, (const char* step), { performance.mark(UTF8ToString(step)); });
// The page's address fragment ("#room=..." for a shared room), as the page was opened.
EM_JS(char*, tl_page_fragment, (), {
  var text = location.hash || "";
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
// The page sizes the canvas to the largest rectangle of the game's shape its window holds.
EM_JS(void, tl_page_game_size, (int width, int height), {
  Module.tlGameSize = [width, height];
  if (Module.fitCanvas) Module.fitCanvas();
});
// clang-format on

// The game's picture takes the shape of the screen the page starts on, so a tall phone is
// filled from edge to edge: 1080 game pixels across on shapes taller than 9:16 (the engine lays
// a taller screen out itself), 1920 down on wider portrait ones. A landscape window, or one
// stranger than any phone, gets the reference 9:16 with bars.
eng::DesktopWindowDef PageWindowFor(double cssWidth, double cssHeight) {
  constexpr int kReferenceWidth = 1080;
  constexpr int kReferenceHeight = 1920;
  constexpr double kTallestAspect = 22.0 / 9.0;
  eng::DesktopWindowDef def;
  def.windowWidth = std::max(1, static_cast<int>(cssWidth));
  def.windowHeight = std::max(1, static_cast<int>(cssHeight));
  const double aspect = cssWidth > 0 ? cssHeight / cssWidth : 0;
  const double reference = static_cast<double>(kReferenceHeight) / kReferenceWidth;
  if (aspect >= reference && aspect <= kTallestAspect) {
    def.gameHeight = static_cast<int>(std::lround(kReferenceWidth * aspect));
  } else if (aspect >= 1 && aspect < reference) {
    def.gameWidth = static_cast<int>(std::lround(kReferenceHeight / aspect));
  }
  return def;
}

void Stop(const char* why) {
  emscripten_cancel_main_loop();
  tl_page_stopped(why);
}

// A page opened on a room's share link plays that room once the first screen has started.
void OpenSharedRoomOnce(PageRun& run) {
  if (run.sharedRoom.empty() || run.loop->frames() < 2) return;
  const std::string link = std::move(run.sharedRoom);
  run.sharedRoom.clear();
  eng::GameObject* editor = run.game->scene().FindIncludingInactive("Canvas/Editor");
  if (RoomEditor* room = editor ? editor->GetComponent<RoomEditor>() : nullptr)
    room->PlayShared(link);
}

void StepFrame() {
  PageRun& run = Run();
  if (run.options.frames && run.loop->frames() >= *run.options.frames) {
    Stop("frames");
    return;
  }
  // A page is closed by its tab, never by the game: the quit that the back button (Escape)
  // asks for on the home screen means nothing here.
  run.window->PollEvents();
  eng::FollowPageKeyboard();
  const double start = emscripten_get_now();
  run.loop->Step();
  OpenSharedRoomOnce(run);
  tl_page_frames(static_cast<double>(run.loop->frames()), emscripten_get_now() - start);
}

void Start() {
  tl_page_mark("player folder loaded");
  PageRun& run = Run();
  run.game = std::make_unique<app::GameApp>(run.options);
  eng::Services::Install(app::LocalServices(app::PageServices()));
  // The promotion card's and the ads' videos play through the browser's own decoder.
  eng::InstallBrowserVideoDecoder();
  double cssWidth = 0;
  double cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  const eng::DesktopWindowDef def = PageWindowFor(cssWidth, cssHeight);
  tl_page_game_size(def.gameWidth, def.gameHeight);
  std::string error;
  run.window = eng::DesktopWindow::Open(def, error);
  if (!run.window) {
    eng::Log::Error(error);
    Stop("no window");
    return;
  }
  eng::UseSdlAudio();
  eng::UseDesktopLinks();
  eng::UseBrowserShareSheet();
  if (!run.options.scene.empty() && !app::LoadSceneFrom(run.options.scene, run.game->scene())) {
    Stop("no scene");
    return;
  }
  if (char* fragment = tl_page_fragment()) {
    if (std::string(fragment).find(kRoomLinkKey) != std::string::npos) run.sharedRoom = fragment;
    std::free(fragment);
  }
  run.window->Attach(run.game->scene());
  run.loop = std::make_unique<eng::FrameLoop>(run.game->scene());
  tl_page_started();
  emscripten_set_main_loop(StepFrame, 0, 0);
}

// An interface object's rectangle on the screen, for the page's tests; nothing when the object
// is missing or not on a canvas.
std::optional<eng::Rect> ObjectRect(const char* path) {
  PageRun& run = Run();
  if (!run.game) return std::nullopt;
  eng::GameObject* object = run.game->scene().FindIncludingInactive(path);
  auto* rect = object ? dynamic_cast<eng::RectTransform*>(object->transform()) : nullptr;
  if (!rect) return std::nullopt;
  eng::UiSystem::ForceUpdateCanvases(run.game->scene());
  return rect->screenRect();
}

}  // namespace

// What the page's tests read of the running game.
extern "C" {

/// A probe of the scenario scripts ("keys.LastLevelKey", "game.currentState") as JSON text; an
/// error text starting with "!" when it cannot be read.
EMSCRIPTEN_KEEPALIVE const char* tl_probe(const char* path) {
  static std::string result;
  PageRun& run = Run();
  if (!run.game) return "!not started";
  app::Probe probe;
  probe.snapshotPath = path;
  std::string why;
  std::optional<eng::Json> value =
      app::ReadProbe(run.game->scene(), probe, run.loop ? run.loop->frames() : 0, why);
  result = value ? value->dump() : "!" + why;
  return result.c_str();
}

/// A world point in game pixels from the bottom left, as "x y"; empty without a main camera.
EMSCRIPTEN_KEEPALIVE const char* tl_world_to_screen(float x, float y) {
  static std::string result;
  eng::Camera* camera = eng::Camera::main();
  if (!camera) return "";
  eng::Vec3 screen = camera->WorldToScreenPoint({x, y, 0});
  result = std::to_string(screen.x) + " " + std::to_string(screen.y);
  return result.c_str();
}

/// The centre of an interface object's rectangle in game pixels from the bottom left, as
/// "x y"; empty when the object is missing or not on a canvas.
EMSCRIPTEN_KEEPALIVE const char* tl_object_centre(const char* path) {
  static std::string result;
  const std::optional<eng::Rect> r = ObjectRect(path);
  if (!r) return "";
  result = std::to_string(r->x + r->width / 2) + " " + std::to_string(r->y + r->height / 2);
  return result.c_str();
}

/// An interface object's rectangle in game pixels from the bottom left, as "x y width height";
/// empty when the object is missing or not on a canvas.
EMSCRIPTEN_KEEPALIVE const char* tl_object_rect(const char* path) {
  static std::string result;
  const std::optional<eng::Rect> r = ObjectRect(path);
  if (!r) return "";
  result = std::to_string(r->x) + " " + std::to_string(r->y) + " " + std::to_string(r->width) +
           " " + std::to_string(r->height);
  return result.c_str();
}

/// Stores a value (JSON text: a number, a string or a boolean) under key, as a script's data
/// does; 1 when stored.
EMSCRIPTEN_KEEPALIVE int tl_store(const char* key, const char* json) {
  eng::Json value = eng::Json::parse(json, nullptr, false);
  return !value.is_discarded() && app::WriteStoredValue(key, value) ? 1 : 0;
}

/// Writes text to the file name (a plain name, no folders) in the player's folder and saves
/// the folder: what a developer puts beside the player's data on the desktop, such as the
/// services.json that points the next start at a local backend. 1 when written.
EMSCRIPTEN_KEEPALIVE int tl_write_data_file(const char* name, const char* text) {
  const std::string file = name;
  if (file.empty() || file.front() == '.' || file.find('/') != std::string::npos) return 0;
  std::FILE* out = std::fopen((eng::Folders::Persistent() + "/" + file).c_str(), "wb");
  if (!out) return 0;
  const std::string content = text;
  const bool written = std::fwrite(content.data(), 1, content.size(), out) == content.size();
  if (std::fclose(out) != 0 || !written) return 0;
  eng::SyncPersistentFolder();
  return 1;
}

}  // extern "C"

int main(int argc, char** argv) {
  app::ParsedAppOptions parsed = app::ParseAppOptions(argc, argv);
  if (!parsed.options) {
    std::fputs(parsed.output.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    return parsed.exitCode;
  }
  PageRun& run = Run();
  run.options = *parsed.options;
  if (run.options.dataDir.empty()) run.options.dataDir = kDataFolder;
  eng::Resources::SetRoot(kContentFolder);
  eng::SpriteLoader::SetBuiltContentRoot(kBuiltContentFolder);
  eng::MountPersistentFolder(run.options.dataDir, Start);
  // The runtime stays up after main: the folder's load and then the frames go on from here.
  return 0;
}
