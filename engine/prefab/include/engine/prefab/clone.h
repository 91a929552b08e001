#pragma once
// Clone: a new live copy of a live tree as it is now (the hidden capture copy of a level).
// Like Instantiate, the copy's components are created and their fields copied before anything
// of it wakes.

#include "engine/prefab/component_registry.h"

namespace eng {

/// A deep copy of live under parent (null: a root of live's scene): names, tags, layers, active
/// flags, local placement, every component in the registry with its enabled flag and reflected
/// fields (state that is not reflected starts fresh). References into the live tree point into
/// the copy; references outside it are kept. A component that is not in the registry cannot be
/// copied: each is one error line and is left out. Returns null, with one error line, when live
/// is gone or parent lies inside live.
GameObject* Clone(GameObject* live, GameObject* parent,
                  const ComponentRegistry& registry = ComponentRegistry::Global());

}  // namespace eng
