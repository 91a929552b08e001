#include "ui/popups/win_popup.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

void WinPopup::OnOpen() {
  gameObject()->SetActive(true);
  eng::Log::Info("WinPopup open");
}
