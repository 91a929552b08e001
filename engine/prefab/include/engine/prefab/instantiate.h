#pragma once
// Instantiate: a new live copy of a template under a parent. Every component is created and
// every field set before anything of the copy wakes (Awake, OnEnable), so hooks see their
// references already set.

#include "engine/prefab/component_registry.h"
#include "engine/prefab/template.h"

namespace eng {

/// Builds t under parent (null: a root of Scene::Current()) with its local placement relative
/// to the parent. On bad content logs one error line ("file: object path: Component.field:
/// what is wrong"), leaves nothing of the template in the scene and returns null.
GameObject* Instantiate(const Template& t, GameObject* parent,
                        const ComponentRegistry& registry = ComponentRegistry::Global());
/// As above, into a given scene (parent, when set, belongs to it).
GameObject* Instantiate(const Template& t, Scene& scene, GameObject* parent = nullptr,
                        const ComponentRegistry& registry = ComponentRegistry::Global());

}  // namespace eng
