/*
 * A click switches one list of objects off before it switches the other on, so an object in both
 * ends up active.
 */
#include "app/title_screen.h"

#include "engine/core/log.h"

namespace app {

void TitleScreen::OnClickPlay() {
  eng::Log::Info("TitleScreen: play pressed");
  for (auto& object : hideOnPlay) {
    if (object) object->SetActive(false);
  }
  for (auto& object : showOnPlay) {
    if (object) object->SetActive(true);
  }
}

void RegisterTitleScreen(eng::ComponentRegistry& registry) {
  registry.Register<TitleScreen>("TitleScreen");
}

}  // namespace app
