#include "engine/prefab/template_cache.h"

#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/resources.h"

namespace eng {
namespace {

// Where a template came from, as read: the same resource path can name another file after the
// resource root moves, and the file can be rewritten between loads.
struct Source {
  std::string file;   // as opened
  std::string shown;  // as errors name it
  std::string text;   // as parsed

  bool operator==(const Source& other) const {
    return file == other.file && shown == other.shown && text == other.text;
  }
};

struct Cached {
  std::shared_ptr<Template> shared;
  Source source;
};

// The contents of a template the last unload dropped, kept apart from anything the game can
// reach: replaying or restarting a level destroys it (and unloads its template) just before
// loading the same file again, and finding the same text here spares parsing it again.
struct Retired {
  std::string resourcePath;
  Source source;
  Template contents;
};

struct Cache {
  std::mutex mutex;
  std::unordered_map<std::string, Cached> templates;
  std::vector<Retired> retired;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

// The retired contents of resourcePath when they were parsed from exactly this source.
std::shared_ptr<Template> Revive(Cache& cache, const std::string& resourcePath,
                                 const Source& source) {
  for (auto it = cache.retired.begin(); it != cache.retired.end(); ++it) {
    if (it->resourcePath != resourcePath || !(it->source == source)) continue;
    auto revived = std::make_shared<Template>(std::move(it->contents));
    cache.retired.erase(it);
    return revived;
  }
  return nullptr;
}

// The root's default name: the file's name without folder and extension.
std::string LastSegment(const std::string& resourcePath) {
  size_t slash = resourcePath.find_last_of('/');
  return slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
}

}  // namespace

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
    if (it != cache.templates.end()) return it->second.shared;
  }
  Source source{Resources::FileFor(resourcePath, ".json"), ShownFileFor(resourcePath, ".json"), {}};
  std::string why;
  std::optional<std::string> text = Resources::ReadFile(source.file, &why);
  if (!text) {
    error = source.shown + ": " + why;
    return nullptr;
  }
  source.text = std::move(*text);
  std::shared_ptr<Template> t;
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    t = Revive(cache, resourcePath, source);
  }
  if (!t) t = Template::Parse(source.text, source.shown, LastSegment(resourcePath), error);
  if (!t) return nullptr;
  std::lock_guard<std::mutex> lock(cache.mutex);
  // Another thread may have read it meanwhile; the first one kept wins.
  return cache.templates.emplace(resourcePath, Cached{std::move(t), std::move(source)})
      .first->second.shared;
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
  // What the previous unload retired goes now, so retired contents never outlive one unload:
  // at any time they are at most what the game was holding before the last one.
  cache.retired.clear();
  size_t dropped = 0;
  for (auto it = cache.templates.begin(); it != cache.templates.end();) {
    if (it->second.shared.use_count() == 1) {
      // Moved out of the shared template, which goes now: weak references to it expire as
      // before, and nothing outside the cache can reach the retired contents.
      cache.retired.push_back(
          Retired{it->first, std::move(it->second.source), std::move(*it->second.shared)});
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
