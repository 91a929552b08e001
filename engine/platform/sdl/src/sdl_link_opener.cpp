#include "engine/platform/sdl/sdl_link_opener.h"

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/platform/open_link.h"

#if !defined(__EMSCRIPTEN__)
#include <cstdio>
#endif

namespace eng {
namespace {

#if !defined(__EMSCRIPTEN__)
// SDL hands an address to xdg-open in a grandchild process and reports success whatever
// becomes of it, so on a desktop without a file manager a folder would open nothing without a
// word. The desktop's own table says at once whether any program takes folders.
bool SomeProgramOpensFolders() {
  FILE* query = popen("xdg-mime query default inode/directory 2>/dev/null", "r");
  if (!query) return false;
  char line[256] = {};
  const bool named = std::fgets(line, sizeof line, query) != nullptr && line[0] != '\n';
  const int status = pclose(query);
  return named && status == 0;
}
#endif

class SdlLinkOpener final : public LinkOpener {
 public:
  bool Open(const std::string& address, std::string& error) override {
#if !defined(__EMSCRIPTEN__)
    if (address.rfind("file://", 0) == 0 && !SomeProgramOpensFolders()) {
      error = "no program to open folders with (xdg-mime names none for inode/directory)";
      return false;
    }
#endif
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
