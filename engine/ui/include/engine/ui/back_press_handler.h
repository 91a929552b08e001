#pragma once
// For an overlay drawn over the game (a full-screen ad, a dialog): while its object is shown,
// the back button (Escape on the desktop) acts on the overlay and on nothing under it. The
// press is taken in Update, before the game's screens read it, and onBack runs; an empty
// onBack only holds the press (an ad that cannot be closed yet).

#include <functional>

#include "engine/scene/component.h"

namespace eng {

class BackPressHandler : public Component {
 public:
  std::function<void()> onBack;

 protected:
  void Update() override;
};

}  // namespace eng
