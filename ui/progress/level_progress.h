#pragma once
// LevelProgress: the five-node strip that shows the level's place in its group of five. The
// strip's object carries its canvas, whose drawing order changes between play and the win popup.

#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"

class LevelProgress : public eng::Component {
 public:
  /// Sorting of the strip's canvas while the win popup shows.
  static constexpr const char* kWinSortingLayer = "Popup";
  static constexpr int kWinSortingOrder = 2;

  /// Shows the strip for the level in play.
  void OpenAtGame();
  /// Draws the strip with the win popup.
  void SetOrderAtWin();

  static void Reflect(eng::Fields<LevelProgress>&) {}
};
