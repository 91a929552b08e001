#include "engine/ui/code_built_ui.h"

namespace eng {

RectTransform* CreateUiBox(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor,
                           Vec2 center, Vec2 size) {
  RectTransform* rt = CreateUiObject(scene, name, parent);
  rt->SetAnchors(anchor, anchor);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(center);
  return rt;
}

Text* CreateUiLabel(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor,
                    Vec2 center, Vec2 size, const std::string& words, int fontSize, Color color) {
  Text* text =
      CreateUiBox(scene, name, parent, anchor, center, size)->gameObject()->AddComponent<Text>();
  text->text = words;
  text->fontSize = fontSize;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = color;
  text->raycastTarget = false;
  return text;
}

}  // namespace eng
