#pragma once
// Writing a live tree back as template JSON (snapshots, content tools), in the format the
// template parser reads. Defaults are left out (tag "Untagged", layer 0, active, identity
// placement, enabled components); every reflected field is written.

#include "engine/prefab/component_registry.h"

namespace eng {

/// root and its subtree as a template; references inside it are paths from root, references
/// outside it "/"-prefixed scene paths. A component not in the registry is one error line and
/// is left out.
Json WriteTemplate(const GameObject& root,
                   const ComponentRegistry& registry = ComponentRegistry::Global());

/// Every root of the scene as a scene file ({"roots": [...]}); references are scene paths.
Json WriteScene(const Scene& scene,
                const ComponentRegistry& registry = ComponentRegistry::Global());

}  // namespace eng
