#include "ui/progress/level_progress.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"

void LevelProgress::OpenAtGame() {
  gameObject()->SetActive(true);
}

void LevelProgress::SetOrderAtWin() {
  if (eng::Canvas* canvas = GetComponent<eng::Canvas>()) {
    canvas->sortingLayerName = kWinSortingLayer;
    canvas->sortingOrder = kWinSortingOrder;
  }
}
