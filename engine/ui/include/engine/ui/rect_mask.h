#pragma once
// RectMask2D: clips everything below its object to its rectangle, for drawing and for the
// pointer alike (a scroll view's viewport).

#include "engine/prefab/component_registry.h"

namespace eng {

class RectMask2D : public Component {};

}  // namespace eng
