#include "ui/popups/lose_popup.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

void LosePopup::OnOpen() {
  gameObject()->SetActive(true);
  eng::Log::Info("LosePopup open");
}
