#pragma once
// Button: a clickable element. A press and a release over the same button click it; while
// pressed, its target graphic is tinted. Clicks run the onClick event (authored calls, then
// listeners added by code).

#include "engine/prefab/component_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace eng {

class Button : public Component {
 public:
  bool interactable = true;       ///< false: shown with disabledColor, never clicks
  Ref<Graphic> targetGraphic;     ///< tinted by state; the object's own graphic if unset
  Color normalColor{1, 1, 1, 1};  ///< tint at rest
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};      ///< tint while held under the pointer
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};  ///< tint when not interactable
  UiEvent onClick;                                    ///< runs on a click

  /// Interactable, active and enabled, and no canvas group above forbids it.
  bool IsInteractable() const;
  /// Runs onClick when interactable (what a completed press does).
  void Click();
  /// The pointer holds this button and is over it: shows the pressed tint.
  void SetPressedLook(bool pressed);

  static void Reflect(Fields<Button>& f) {
    f.Add("interactable", &Button::interactable);
    f.Add("targetGraphic", &Button::targetGraphic);
    f.Add("normalColor", &Button::normalColor);
    f.Add("pressedColor", &Button::pressedColor);
    f.Add("disabledColor", &Button::disabledColor);
    f.Add("onClick", &Button::onClick);
  }

 protected:
  void LateUpdate() override { ApplyTint(); }
  void OnDisable() override;

 private:
  Graphic* graphic() const;
  void ApplyTint();
  bool pressedLook_ = false;
};

}  // namespace eng
