#pragma once
// Interface pieces built by code rather than loaded from content: the engine's own overlays
// (the desktop share dialog, the local ad network's screens) place their boxes and labels with
// these, in canvas units.

#include <string>

#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace eng {

/// An empty interface object under parent: both anchors at anchor (0..1 of the parent), its
/// centre at center from there, size in canvas units.
RectTransform* CreateUiBox(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor,
                           Vec2 center, Vec2 size);

/// A one-style label in such a box: centred in it, drawn in color, and letting the pointer
/// through to what lies under it.
Text* CreateUiLabel(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor,
                    Vec2 center, Vec2 size, const std::string& words, int fontSize, Color color);

}  // namespace eng
