/*
 * Rescales width and height together from the scale already set.
 */
#include "ui/widgets/scale_screen.h"

#include "engine/scene/transform.h"
#include "ui/widgets/aspect_factor.h"

void ScaleScreen::Awake() {
  const float f = ScreenAspectFactor();
  const eng::Vec3 scale = transform()->localScale();
  // At 0.5, (2, 4, 3) becomes (1, 2, 1).
  transform()->SetLocalScale({scale.x * f, scale.y * f, 1});
}
