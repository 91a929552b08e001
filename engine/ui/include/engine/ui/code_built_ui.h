#pragma once
// Interface pieces built by code rather than loaded from content: the engine's own overlays
// (the desktop share dialog, the local ad network's screens) and screens that make their
// controls as they open (the editor) place their boxes and labels with
// these, in canvas units.

#include <string>

#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"

namespace eng {

/// An empty interface object under parent: both anchors at anchor (0..1 of the parent), its
/// centre at center from there, size in canvas units.
RectTransform* CreateUiBox(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor,
                           Vec2 center, Vec2 size);

/// A one-style label in such a box: centred in it, drawn in color, and letting the pointer
/// through to what lies under it.
Text* CreateUiLabel(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor,
                    Vec2 center, Vec2 size, const std::string& words, int fontSize, Color color);

/// A text field in such a box: a plain background of the given colour, clipped to the box, the
/// line and the placeholder in textColor (the placeholder fainter) inset by a margin, and a
/// caret of the text's colour.
TextField* CreateUiTextField(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor,
                             Vec2 center, Vec2 size, const std::string& placeholder, int fontSize,
                             Color background, Color textColor);

}  // namespace eng
