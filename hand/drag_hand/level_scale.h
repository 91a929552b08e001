#pragma once
// The level's scale factor, as the level scale component on the level object computed it.

#include "engine/scene/game_object.h"

/// scaleheight of the "ScaleLevelPlay" component on object, 1 when there is none. The component
/// belongs to the interface widgets; it is read through the component registry, by its content
/// names, so that the hand does not depend on that library.
float LevelScaleOf(const eng::GameObject* object);
