#include "ui/gameplay/game_play.h"

#include "engine/scene/game_object.h"
#include "ui/controller/ui_controller.h"

void GamePlay::OnClose() {
  gameObject()->SetActive(false);
  if (UIController::instance) UIController::instance->currentState = State::None;
}
