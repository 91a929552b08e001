#pragma once
// TitleScreen: the first screen of the main scene. Its play button hides the title screen and
// shows the play screen (the objects listed on the component in the scene).

#include <vector>

#include "engine/prefab/component_registry.h"

namespace app {

class TitleScreen : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> hideOnPlay;  ///< deactivated by the play button
  std::vector<eng::Ref<eng::GameObject>> showOnPlay;  ///< activated by the play button

  /// The play button's click: logs it, hides one list and shows the other (empty entries
  /// skipped).
  void OnClickPlay();

  static void Reflect(eng::Fields<TitleScreen>& f) {
    f.Add("hideOnPlay", &TitleScreen::hideOnPlay);
    f.Add("showOnPlay", &TitleScreen::showOnPlay);
    f.Method("OnClickPlay", &TitleScreen::OnClickPlay);
  }
};

/// Registers TitleScreen.
void RegisterTitleScreen(eng::ComponentRegistry& registry);

}  // namespace app
