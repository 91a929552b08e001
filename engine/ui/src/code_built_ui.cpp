/*
 * Builds ready-made interface elements from code. Each function starts from CreateUiObject, places
 * the new rectangle, adds its graphic components and returns the part a caller goes on to change.
 * CreateUiBox is the base of the other two: a label is a box with a Text on it, and a text field
 * is a box holding two lines of text and a caret.
 */
#include "engine/ui/code_built_ui.h"

#include <algorithm>

#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_image.h"

namespace eng {

// Both anchors sit on one point, so the parent's size adds nothing and size is the real size. The
// center is measured from that point to the box's pivot.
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

TextField* CreateUiTextField(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor,
                             Vec2 center, Vec2 size, const std::string& placeholder, int fontSize,
                             Color background, Color textColor) {
  GameObject* box = CreateUiBox(scene, name, parent, anchor, center, size)->gameObject();
  box->AddComponent<UiImage>()->color = background;
  box->AddComponent<RectMask2D>();
  // A quarter of the height, at most 16: a box 40 high gets 10, one 100 high gets 16.
  const float margin = std::min(size.y * 0.25f, 16.0f);
  auto line = [&](const char* part, Color color) {
    RectTransform* rt = CreateUiObject(scene, part, box);
    rt->SetAnchors({0, 0}, {1, 1});
    // The anchors span the box, so a negative delta narrows the line: 300 wide with margin 10
    // leaves 280.
    rt->SetSizeDelta({-2 * margin, 0});
    rt->SetAnchoredPosition({0, 0});
    Text* text = rt->gameObject()->AddComponent<Text>();
    text->fontSize = fontSize;
    text->alignment = TextAnchor::MiddleLeft;
    text->wrap = false;
    text->color = color;
    text->raycastTarget = false;
    return text;
  };
  Color faint = textColor;
  faint.a *= 0.45f;
  Text* hint = line("Placeholder", faint);
  Text* shown = line("Text", textColor);
  // The caret stands on the text's left edge and is moved along it to where typing goes.
  RectTransform* mark = CreateUiObject(scene, "Caret", shown->gameObject());
  mark->SetAnchors({0, 0.5f}, {0, 0.5f});
  // One fourteenth of the font size, but at least 2 wide: size 42 gives 3, size 14 still gives 2.
  mark->SetSizeDelta({std::max(2.0f, fontSize / 14.0f), fontSize * 1.15f});
  mark->SetAnchoredPosition({0, 0});
  UiImage* caret = mark->gameObject()->AddComponent<UiImage>();
  caret->color = textColor;
  caret->raycastTarget = false;
  TextField* field = box->AddComponent<TextField>();
  field->textComponent = shown;
  field->placeholder = hint;
  field->placeholderText = placeholder;
  field->caret = caret;
  return field;
}

}  // namespace eng
