#pragma once
// Building template objects into a scene, shared by Instantiate and the scene loader. Objects
// are made and their fields read with the tree still asleep; the caller resolves references
// (ReadContext::RunFixups) and only then activates the roots, so no Awake sees a half-read
// tree.

#include "engine/prefab/component_registry.h"
#include "engine/prefab/template.h"

namespace eng {

/// Gives object (already created, named, under its parent) the tag, layer, placement and
/// components of t, then creates t's children below it, each with its own active flag.
/// Returns false at the first error, recorded in ctx; the caller destroys what was made.
bool BuildTemplateObject(const TemplateObject& t, GameObject& object,
                         const ComponentRegistry& registry, ReadContext& ctx);

}  // namespace eng
