#pragma once
// Makes the skeleton components and the skeleton data loader known to content.

#include "engine/prefab/component_registry.h"

namespace eng {

/// Registers SkeletonAnimation, SkeletonGraphic and the loader of Asset<SkeletonData> fields
/// ("anim/finger" is content/anim/finger.json).
void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace eng
