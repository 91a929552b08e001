/*
 * Applies the aspect factor to the local scale, downward only.
 */
#include "ui/widgets/scale_level_play.h"

#include "engine/scene/transform.h"
#include "ui/widgets/aspect_factor.h"

void ScaleLevelPlay::Awake() {
  scaleheight = ScreenAspectFactor();
  // At 0.5, scale (2, 2, 1) becomes (1, 1, 0.5): depth shrinks too.
  if (scaleheight < 1) transform()->SetLocalScale(transform()->localScale() * scaleheight);
}
