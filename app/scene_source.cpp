/*
 * Fills a scene the caller supplies, either from a scene description or from a single level
 * template. A .json file is read, parsed and built in turn, and stops at the first stage that
 * fails.
 */
#include "app/scene_source.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/io/resources.h"
#include "engine/prefab/instantiate.h"
#include "engine/prefab/scene_loader.h"
#include "engine/prefab/template_cache.h"

namespace app {

bool LoadSceneFrom(const std::string& path, eng::Scene& scene) {
  // Case matters, and a bare ".json" counts as a resource path.
  bool isFile = path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0;
  if (!isFile) return eng::LoadScene(path, scene).has_value();
  std::string why;
  std::optional<std::string> text = eng::Resources::ReadFile(path, &why);
  if (!text) {
    eng::Log::Error(path + ": " + why);
    return false;
  }
  eng::SceneDocument document;
  std::string error;
  if (!eng::SceneDocument::Parse(*text, path, document, error)) {
    eng::Log::Error(error);
    return false;
  }
  return eng::BuildScene(document, scene).has_value();
}

eng::GameObject* InstantiateLevel(const std::string& resourcePath, eng::Scene& scene) {
  std::shared_ptr<eng::Template> level = eng::LoadTemplate(resourcePath);
  // A template that did not load is never instantiated.
  return level ? eng::Instantiate(*level, scene) : nullptr;
}

}  // namespace app
