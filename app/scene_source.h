#pragma once
// Where a run's content comes from: a scene by resource path ("Main") or by .json file, or one
// level template instantiated on its own. Each failure is one error line in the log.

#include <string>

#include "engine/scene/scene.h"

namespace app {

/// Loads the scene at path into scene: a file when path ends in .json, otherwise a resource
/// path. False when it could not be loaded.
bool LoadSceneFrom(const std::string& path, eng::Scene& scene);
/// Instantiates the level template at a resource path ("Level/lv3") as a root of scene; the
/// root, or null when it could not be loaded.
eng::GameObject* InstantiateLevel(const std::string& resourcePath, eng::Scene& scene);

}  // namespace app
