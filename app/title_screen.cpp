#include "app/title_screen.h"

#include "engine/core/log.h"

namespace app {

void TitleScreen::OnClickPlay() {
  eng::Log::Info("TitleScreen: play pressed");
  for (auto& object : hideOnPlay) {
    if (object) object->SetActive(false);
  }
}

void RegisterTitleScreen(eng::ComponentRegistry& registry) {
  registry.Register<TitleScreen>("TitleScreen");
}

}  // namespace app
