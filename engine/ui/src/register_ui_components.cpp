/*
 * Registers the interface components under the names by which the registry knows them. The strings
 * are keys, so renaming a class must not change its string. "RectTransform" is also the type name
 * CreateUiObject gives to transforms made in code.
 */
#include "engine/ui/register_ui_components.h"

#include "engine/prefab/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/ui_image.h"

namespace eng {

void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Register<RectTransform>("RectTransform");
  registry.Register<Canvas>("Canvas");
  registry.Register<CanvasScaler>("CanvasScaler");
  registry.Register<CanvasGroup>("CanvasGroup");
  // The one entry whose key differs from its class name.
  registry.Register<UiImage>("Image");
  registry.Register<Text>("Text");
  registry.Register<Button>("Button");
  registry.Register<ScrollView>("ScrollView");
  registry.Register<GridLayoutGroup>("GridLayoutGroup");
  registry.Register<ContentSizeFitter>("ContentSizeFitter");
  registry.Register<RectMask2D>("RectMask2D");
  registry.Register<TextField>("TextField");
}

}  // namespace eng
