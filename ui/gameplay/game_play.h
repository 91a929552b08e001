#pragma once
// GamePlay: the play screen, the overlay while a level is played.

#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class GamePlay : public eng::Component {
 public:
  /// The level's name, "LEVEL 12".
  eng::Ref<eng::Text> levelName;
  /// Back to the level list.
  eng::Ref<eng::Button> btnBack;
  /// Shows the hint path for a rewarded video.
  eng::Ref<eng::Button> btnHint;
  /// Wins the level for a rewarded video.
  eng::Ref<eng::Button> btnSkip;

  /// Hides the play screen; the interface state becomes None.
  void OnClose();

  static void Reflect(eng::Fields<GamePlay>& f) {
    f.Add("levelName", &GamePlay::levelName);
    f.Add("btnBack", &GamePlay::btnBack);
    f.Add("btnHint", &GamePlay::btnHint);
    f.Add("btnSkip", &GamePlay::btnSkip);
  }
};
