/*
 * Keeps one shared template per resource path, so repeated loads return the same object until an
 * unload finds that only the cache holds it. One mutex guards the map, but LoadTemplate lets go of
 * it while reading the file, so a slow read does not hold up other loads. A failed load stores
 * nothing, and the next call tries the file again.
 */
#include "engine/prefab/template_cache.h"

#include <mutex>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/io/resources.h"

namespace eng {
namespace {

struct Cache {
  std::mutex mutex;
  std::unordered_map<std::string, std::shared_ptr<Template>> templates;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

// With root "/game/data", path "ui/menu" and extension ".json" this gives "data/ui/menu.json".
std::string ShownFileFor(const std::string& resourcePath, const std::string& extension) {
  const std::string& root = Resources::Root();
  size_t slash = root.find_last_of('/');
  std::string folder = slash == std::string::npos ? root : root.substr(slash + 1);
  return folder + "/" + resourcePath + extension;
}

std::shared_ptr<Template> LoadTemplate(const std::string& resourcePath, std::string& error) {
  Cache& cache = TheCache();
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    auto it = cache.templates.find(resourcePath);
    if (it != cache.templates.end()) return it->second;
  }
  std::shared_ptr<Template> t = Template::ReadFile(Resources::FileFor(resourcePath, ".json"), error,
                                                   ShownFileFor(resourcePath, ".json"));
  if (!t) return nullptr;
  // Locked again for the insert: emplace leaves an existing entry alone, so a losing thread's copy
  // is dropped and both callers share one template.
  std::lock_guard<std::mutex> lock(cache.mutex);
  // Another thread may have read it meanwhile; the first one kept wins.
  return cache.templates.emplace(resourcePath, std::move(t)).first->second;
}

std::shared_ptr<Template> LoadTemplate(const std::string& resourcePath) {
  std::string error;
  std::shared_ptr<Template> t = LoadTemplate(resourcePath, error);
  if (!t) Log::Error(error);
  return t;
}

size_t UnloadUnusedTemplates() {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  size_t dropped = 0;
  for (auto it = cache.templates.begin(); it != cache.templates.end();) {
    // A count of 1 is the map's own reference; weak pointers do not add to it.
    if (it->second.use_count() == 1) {
      it = cache.templates.erase(it);
      ++dropped;
    } else {
      ++it;
    }
  }
  return dropped;
}

void RegisterTemplateAssets() {
  AssetLoaders::Register<Template>(
      [](const std::string& path, std::string& error) { return LoadTemplate(path, error); });
  AssetLoaders::RegisterUnloader<Template>([] { return UnloadUnusedTemplates(); });
}

}  // namespace eng
