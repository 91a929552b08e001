#pragma once
// EndingCard: what the player sees after winning the last level, over the level list that
// opens at its end: every level is won, and level 1 is in play again. Its box pops in; its
// button (or the back button) closes it and leaves the list in front.

#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class EndingCard : public eng::Component {
 public:
  /// Seconds of the box's pop-in.
  static constexpr float kPopTime = 0.4f;

  /// The card's box; at scale zero while the card is closed.
  eng::Ref<eng::GameObject> container;

  /// Shows the card with its box popping in and the win's chime.
  void OnOpen();
  /// Hides the card at once, box at scale zero.
  void OnClose();

  static void Reflect(eng::Fields<EndingCard>& f);
};
