#include "engine/platform/web/page_keyboard.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstring>
#include <string>

#include "engine/platform/input.h"

extern "C" {
void tl_keyboard_show();
void tl_keyboard_hide();
}

namespace eng {
namespace {

bool shown = false;

void PushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

// Text as SDL's text events carry it: a few bytes an event, never a character cut in two.
void PushText(const std::string& utf8) {
  const size_t most = sizeof(SDL_TextInputEvent::text) - 1;
  for (size_t at = 0; at < utf8.size();) {
    size_t end = std::min(utf8.size(), at + most);
    while (end < utf8.size() && end > at && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
      --end;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::memcpy(e.text.text, utf8.data() + at, end - at);
    SDL_PushEvent(&e);
    at = end;
  }
}

void PushComposition(const std::string& utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTEDITING;
  const size_t most = sizeof(SDL_TextEditingEvent::text) - 1;
  size_t end = std::min(utf8.size(), most);
  while (end < utf8.size() && end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
    --end;
  std::memcpy(e.edit.text, utf8.data(), end);
  SDL_PushEvent(&e);
}

}  // namespace

void FollowPageKeyboard() {
  const bool wanted = Input::textEntryActive();
  if (wanted == shown) return;
  shown = wanted;
  if (wanted) {
    tl_keyboard_show();
  } else {
    tl_keyboard_hide();
  }
}

}  // namespace eng

/// What the page's box took: 0 typed text, 1 a backspace, 2 the input method's word as it is
/// being spelled ("" once it is done), 3 Enter.
extern "C" EMSCRIPTEN_KEEPALIVE void tl_page_keyboard(int what, const char* text) {
  if (!eng::shown) return;
  switch (what) {
    case 0:
      eng::PushText(text);
      break;
    case 1:
      eng::PushKey(SDLK_BACKSPACE);
      break;
    case 2:
      eng::PushComposition(text);
      break;
    case 3:
      eng::PushKey(SDLK_RETURN);
      break;
    default:
      break;
  }
}
