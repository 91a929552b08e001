/*
 * Gates clicks and tints a graphic by the button's state; both ask IsInteractable, so a
 * non-interactable group above blocks clicks and gives the disabled colour.
 */
#include "engine/ui/button.h"

#include "engine/ui/canvas_group.h"

namespace eng {

Graphic* Button::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(*gameObject());
}

void Button::Click() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::SetPressedLook(bool pressed) {
  pressedLook_ = pressed;
  ApplyTint();
}

void Button::ApplyTint() {
  Graphic* g = graphic();
  if (!g) return;
  if (!IsInteractable()) {
    g->tint = disabledColor;
  } else {
    g->tint = pressedLook_ ? pressedColor : normalColor;
  }
}

void Button::OnDisable() {
  // Cleared so that the button does not come back looking pressed.
  pressedLook_ = false;
  if (Graphic* g = graphic()) g->tint = Color::White();
}

}  // namespace eng
