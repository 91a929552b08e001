#pragma once
// Asset<T>: a field that refers to a resource by path ("Level/lv12", "art/hand_open"). Each
// resource type's module registers how to load it; loaders cache as they see fit, and may
// register an unloader that drops what nothing uses any more (after a level is destroyed).

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace eng {

template <class T>
struct Asset {
  std::string path;          ///< resource path as written in the content, "" for none
  std::shared_ptr<T> value;  ///< the loaded resource, null for none

  T* get() const { return value.get(); }
  T* operator->() const { return value.get(); }
  explicit operator bool() const { return value != nullptr; }
};

class AssetLoaders {
 public:
  template <class T>
  using Loader = std::function<std::shared_ptr<T>(const std::string& path, std::string& error)>;

  template <class T>
  static void Register(Loader<T> loader) {
    std::lock_guard<std::mutex> lock(Mutex());
    Table()[std::type_index(typeid(T))] = std::make_shared<Loader<T>>(std::move(loader));
  }

  /// Loads path as a T; on failure returns null and sets error.
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path, std::string& error) {
    std::shared_ptr<void> entry;
    {
      std::lock_guard<std::mutex> lock(Mutex());
      auto it = Table().find(std::type_index(typeid(T)));
      if (it != Table().end()) entry = it->second;
    }
    if (!entry) {
      error = "no loader for this kind of resource";
      return nullptr;
    }
    return (*static_cast<Loader<T>*>(entry.get()))(path, error);
  }

  /// What a content field of type T gets when its resource cannot be loaded, so that broken
  /// media shows (a checkerboard sprite, a silent sound) instead of refusing the whole
  /// template; the field reader logs one line naming the file, object and field. Types
  /// without one (templates) refuse the content.
  template <class T>
  static void RegisterPlaceholder(std::function<std::shared_ptr<T>(const std::string& path)> make) {
    std::lock_guard<std::mutex> lock(Mutex());
    Placeholders()[std::type_index(typeid(T))] =
        std::make_shared<std::function<std::shared_ptr<T>(const std::string&)>>(std::move(make));
  }

  /// The stand-in for path when T has a placeholder, else null.
  template <class T>
  static std::shared_ptr<T> Placeholder(const std::string& path) {
    std::shared_ptr<void> entry;
    {
      std::lock_guard<std::mutex> lock(Mutex());
      auto it = Placeholders().find(std::type_index(typeid(T)));
      if (it != Placeholders().end()) entry = it->second;
    }
    if (!entry) return nullptr;
    return (*static_cast<std::function<std::shared_ptr<T>(const std::string&)>*>(entry.get()))(
        path);
  }

  /// A cache's way to drop the resources nothing else holds; returns how many it dropped.
  /// One per resource type: registering again replaces it.
  template <class T>
  static void RegisterUnloader(std::function<size_t()> unloader) {
    std::lock_guard<std::mutex> lock(Mutex());
    Unloaders()[std::type_index(typeid(T))] = std::move(unloader);
  }

  /// Asks every cache to drop what nothing uses any more; returns how many resources went.
  static size_t UnloadUnused() {
    std::vector<std::function<size_t()>> unloaders;
    {
      std::lock_guard<std::mutex> lock(Mutex());
      for (auto& [type, u] : Unloaders()) unloaders.push_back(u);
    }
    size_t dropped = 0;
    for (auto& u : unloaders) dropped += u();
    return dropped;
  }

 private:
  static std::unordered_map<std::type_index, std::function<size_t()>>& Unloaders() {
    static std::unordered_map<std::type_index, std::function<size_t()>> unloaders;
    return unloaders;
  }
  static std::unordered_map<std::type_index, std::shared_ptr<void>>& Placeholders() {
    static std::unordered_map<std::type_index, std::shared_ptr<void>> placeholders;
    return placeholders;
  }
  static std::unordered_map<std::type_index, std::shared_ptr<void>>& Table() {
    static std::unordered_map<std::type_index, std::shared_ptr<void>> table;
    return table;
  }
  static std::mutex& Mutex() {
    static std::mutex m;
    return m;
  }
};

}  // namespace eng
