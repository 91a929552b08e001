#include "engine/platform/sdl/desktop_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/platform/quit_request.h"
#include "engine/platform/screen.h"
#include "engine/render/render_service.h"
#include "engine/render/sdl/sdl_render_backend.h"

namespace eng {
namespace {

// The display the environment names, for the message when it cannot be reached.
std::string DisplayNamed() {
  std::string named;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    if (!named.empty()) named += ", ";
    named += std::string(name) + "=" + value;
  }
  return named;
}

// The keys that edit a field's text, or false for any other.
bool EditKeyOf(SDL_Keycode key, EditKey& out) {
  switch (key) {
    case SDLK_BACKSPACE:
      return (out = EditKey::Backspace), true;
    case SDLK_DELETE:
      return (out = EditKey::Delete), true;
    case SDLK_LEFT:
      return (out = EditKey::Left), true;
    case SDLK_RIGHT:
      return (out = EditKey::Right), true;
    case SDLK_HOME:
      return (out = EditKey::Home), true;
    case SDLK_END:
      return (out = EditKey::End), true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return (out = EditKey::Enter), true;
    case SDLK_ESCAPE:
      return (out = EditKey::Escape), true;
    default:
      return false;
  }
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const DesktopWindowDef& def,
                                                   std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error =
        std::string("no display to open a window on (") + SDL_GetError() + "); run with --headless";
    return nullptr;
  }
  // When no display answers (DISPLAY names a server that is gone, a stale WAYLAND_DISPLAY),
  // SDL settles on its offscreen driver: a window there is never seen, and the game would run
  // on with nobody to play it.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::string(driver) == "offscreen") {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const std::string named = DisplayNamed();
    std::string why = chosen && *chosen ? "SDL_VIDEODRIVER=offscreen shows no window"
                      : named.empty()   ? std::string("none answers")
                                        : named + " cannot be reached";
    error = "no display to open a window on (" + why + "); run with --headless";
    return nullptr;
  }
  std::unique_ptr<DesktopWindow> w(new DesktopWindow());
  w->def_ = def;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  w->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                def.windowWidth, def.windowHeight,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) {
    error = std::string("cannot open a window (") + SDL_GetError() + "); run with --headless";
    return nullptr;
  }
  Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
  if (def.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, flags);
  if (!w->renderer_) {
    // No GPU driver: the software renderer still shows the game.
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!w->renderer_) {
    error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
    return nullptr;
  }
  // The game draws at its own resolution; SDL scales it to the drawable with bars around it.
  SDL_RenderSetLogicalSize(w->renderer_, def.gameWidth, def.gameHeight);
  // SDL starts text input with the video; the game has no field to type into yet.
  SDL_StopTextInput();
  Screen::SetSize(def.gameWidth, def.gameHeight);
  w->backend_ = std::make_unique<SdlRenderBackend>(w->renderer_);
  return w;
}

DesktopWindow::~DesktopWindow() {
  backend_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

RenderBackend* DesktopWindow::backend() const {
  return backend_.get();
}

uint32_t DesktopWindow::windowId() const {
  return SDL_GetWindowID(window_);
}

void DesktopWindow::Attach(Scene& scene) {
  scene.Service<RenderService>().SetBackend(backend_.get());
}

void DesktopWindow::HandleEvent(const SDL_Event& event) {
  // With a logical size set, SDL already reports mouse positions in game pixels through the
  // letterbox and the display's pixel density, counted from the top; the game counts from
  // the bottom.
  auto toGame = [this](int x, int y) {
    return Vec2{static_cast<float>(x), static_cast<float>(def_.gameHeight - y)};
  };
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_KEYDOWN: {
      // While a field takes text the editing keys are its own, held ones repeating as they do
      // in any text box; Escape then cancels the typing rather than going back.
      EditKey key;
      if (Input::textEntryActive() && EditKeyOf(event.key.keysym.sym, key)) {
        const bool once = key == EditKey::Enter || key == EditKey::Escape;
        if (!once || !event.key.repeat) Input::PressEditKey(key);
        break;
      }
      // Escape is the phone's back button; the game decides what it does (on the title
      // screen, it quits).
      if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat) Input::PressBack();
      break;
    }
    case SDL_TEXTINPUT:
      Input::AddTypedText(event.text.text);
      break;
    case SDL_TEXTEDITING:
      Input::SetComposition(event.edit.text);
      break;
    case SDL_MOUSEMOTION:
      Input::SetPointerPosition(toGame(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) {
        Input::SetPointerPosition(toGame(event.button.x, event.button.y));
        Input::SetButton(0, event.type == SDL_MOUSEBUTTONDOWN);
      }
      break;
    // SDL turns the first finger into the left button; the others only count as touches.
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
      if (event.type == SDL_FINGERDOWN) {
        fingers_.insert(event.tfinger.fingerId);
      } else {
        fingers_.erase(event.tfinger.fingerId);
      }
      Input::SetTouchCount(static_cast<int>(fingers_.size()));
      break;
    case SDL_MOUSEWHEEL: {
      // "Natural" scrolling systems report the wheel turned the other way round.
      float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      Input::AddScroll(
          {flip * static_cast<float>(event.wheel.x), flip * static_cast<float>(event.wheel.y)});
      break;
    }
    default:
      break;
  }
}

void DesktopWindow::FollowTextEntry() {
  const bool wanted = Input::textEntryActive();
  if (wanted == textInput_) return;
  textInput_ = wanted;
  if (wanted) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

bool DesktopWindow::PollEvents() {
  FollowTextEntry();
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  if (QuitRequest::asked()) quit_ = true;
  return !quit_;
}

}  // namespace eng
