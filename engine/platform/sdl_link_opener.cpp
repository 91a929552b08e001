/*
 * Adapts SDL's URL opener to the LinkOpener interface and installs it as the backend OpenLink
 * sends to.
 */
#include "engine/platform/sdl_link_opener.h"

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/platform/open_link.h"

namespace eng {
namespace {

class SdlLinkOpener final : public LinkOpener {
 public:
  bool Open(const std::string& address, std::string& error) override {
    // SDL reports success as 0; on failure the reason is in SDL_GetError.
    if (SDL_OpenURL(address.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
  }
};

}  // namespace

void UseDesktopLinks() {
  OpenLink::Install(std::make_shared<SdlLinkOpener>());
}

}  // namespace eng
