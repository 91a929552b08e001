/*
 * Consumes a back press, then calls onBack if one is set.
 */
#include "engine/ui/back_press_handler.h"

#include "engine/platform/input.h"

namespace eng {

void BackPressHandler::Update() {
  if (!Input::GetBackButtonDown()) return;
  Input::ConsumeBack();
  if (onBack) onBack();
}

}  // namespace eng
