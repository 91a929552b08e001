#pragma once
// DesktopWindow: the game in a window on the desktop. A portrait window (540 by 960 unless
// told otherwise), resizable, high-DPI aware; the game is drawn at its reference resolution
// and letterboxed to keep its aspect whatever the window's shape. The mouse is the first
// finger: the left button is one touch, its position converted to game pixels from the
// bottom left through the letterbox. On a touch screen (a phone's browser) the first finger
// is that button, as SDL makes it, and every finger counts as a touch. 60 frames a second with
// vsync; closing the window or Escape ends the loop.
//
// Typed text reaches the game only while a text field asks for it (Input::StartTextEntry): SDL's
// text input is started then and stopped when the field lets go, so the input method (and on a
// touch screen the on-screen keyboard) is there only while there is a field to type into.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/render/render_backend.h"
#include "engine/scene/scene.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace eng {

class SdlRenderBackend;

struct DesktopWindowDef {
  std::string title = "Tinderloft";
  int windowWidth = 540;   ///< window points
  int windowHeight = 960;  ///< window points
  int gameWidth = 1080;    ///< pixels the game draws and reads input in
  int gameHeight = 1920;   ///< pixels; gameWidth:gameHeight is the letterboxed aspect
  bool vsync = true;
};

class DesktopWindow {
 public:
  /// Opens the window; null with error set when there is no display (the error says to use
  /// --headless) or SDL cannot make a renderer.
  static std::unique_ptr<DesktopWindow> Open(const DesktopWindowDef& def, std::string& error);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  RenderBackend* backend() const;
  /// Makes scene draw into this window.
  void Attach(Scene& scene);
  /// Feeds this frame's events into the input snapshot (the frame loop, frame_loop.h, starts a
  /// new snapshot after each frame); false once the player closed the window or pressed Escape.
  bool PollEvents();
  bool quitRequested() const { return quit_; }
  /// SDL's id of the window, as its events carry it.
  uint32_t windowId() const;

 private:
  DesktopWindow() = default;
  void HandleEvent(const SDL_Event& event);
  /// Starts or stops SDL's text input to match what the game asks for.
  void FollowTextEntry();

  DesktopWindowDef def_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderBackend> backend_;
  std::set<int64_t> fingers_;  // on a touch screen, by SDL's finger id
  bool quit_ = false;
  bool textInput_ = false;  // SDL's text input is started
};

}  // namespace eng
