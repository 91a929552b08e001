/*
 * Binds four widget classes to string names in the caller's registry; none of them is registered
 * until this function runs.
 */
#include "ui/widgets/register_widgets.h"

#include "ui/widgets/base_button.h"
#include "ui/widgets/scale_level_play.h"
#include "ui/widgets/scale_screen.h"
#include "ui/widgets/spine_anim_util.h"

void RegisterWidgetComponents(eng::ComponentRegistry& registry) {
  registry.Register<BaseButton>("BaseButton");
  registry.Register<ScaleScreen>("ScaleScreen");
  registry.Register<ScaleLevelPlay>("ScaleLevelPlay");
  registry.Register<SpineAnimUtil>("SpineAnimUtil");
}
