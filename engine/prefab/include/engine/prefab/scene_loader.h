#pragma once
// Loading a scene file (the main scene, "Main" for content/Main.json) as roots of a scene.
// Same object format and error rules as templates; references are paths from the scene's
// roots ("Canvas/Home/Play"), so a scene file is meant for a scene that holds nothing else.

#include <optional>
#include <string>
#include <vector>

#include "engine/prefab/component_registry.h"
#include "engine/prefab/template.h"

namespace eng {

/// Adds the roots of the scene file at a resource path to scene and wakes them in file order.
/// On a missing or bad file logs one error line, leaves nothing of the file in the scene and
/// returns nothing.
std::optional<std::vector<GameObject*>> LoadScene(
    const std::string& resourcePath, Scene& scene,
    const ComponentRegistry& registry = ComponentRegistry::Global());

/// The same from a parsed document.
std::optional<std::vector<GameObject*>> BuildScene(
    const SceneDocument& document, Scene& scene,
    const ComponentRegistry& registry = ComponentRegistry::Global());

}  // namespace eng
