#pragma once
// The contexts that field codecs work in: reading a template, writing a snapshot, cloning a
// live tree. References between objects of one tree are resolved after the whole tree exists,
// so codecs defer them as fix-ups.

#include <functional>
#include <string>
#include <vector>

#include "engine/prefab/pointer_map.h"
#include "engine/scene/scene.h"

namespace eng {

/// Reading fields of one template. Errors are reported as one line naming the file, the object
/// path, the component and the field:
///   "content/Level/lv12.json: Trap/Saw: TrapGameEffect.speed: expected a number"
class ReadContext {
 public:
  std::string file;        ///< as shown in errors
  std::string objectPath;  ///< path of the object being read, from the template root
  std::string component;   ///< type name of the component being read
  std::string field;       ///< field being read
  GameObject* root = nullptr;
  /// Where "/Root/Child" paths (and, without a root, every path) are looked up.
  Scene* scene = nullptr;

  /// Records the first error; returns false so codecs can `return ctx.Fail("...")`.
  /// Without a component the line names only the file and the object.
  bool Fail(const std::string& message) {
    if (error_.empty()) error_ = Line(message);
    return false;
  }
  /// The line Fail would record, for a problem the content survives (broken media).
  std::string Line(const std::string& message) const {
    std::string where = component + (field.empty() ? "" : "." + field);
    return file + ": " + (objectPath.empty() ? std::string(".") : objectPath) + ": " +
           (where.empty() ? "" : where + ": ") + message;
  }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  /// Runs after every object and component of the tree exists. A fix-up sees the context as it
  /// was when it was deferred (object, component and field names) so its errors read the same.
  void Defer(std::function<bool(ReadContext&)> fixup) {
    fixups_.push_back({objectPath, component, field, std::move(fixup)});
  }
  bool RunFixups() {
    for (auto& f : fixups_) {
      objectPath = f.objectPath;
      component = f.component;
      field = f.field;
      if (!f.run(*this)) return false;
    }
    fixups_.clear();
    return true;
  }

  /// An object of the tree by path from its root: "" or "." is the root, "A/B" a descendant.
  /// "/Root/Child" is a path from the scene's roots; so is every path when there is no root
  /// (a scene file, whose objects are all roots or below them).
  GameObject* Resolve(const std::string& path) const {
    if (!path.empty() && path[0] == '/') return FindInScene(path.substr(1));
    if (!root) return FindInScene(path);
    if (path.empty() || path == ".") return root;
    return root->FindChild(path);
  }

 private:
  struct Fixup {
    std::string objectPath, component, field;
    std::function<bool(ReadContext&)> run;
  };
  GameObject* FindInScene(const std::string& path) const {
    Scene* s = scene ? scene : (root ? &root->scene() : nullptr);
    if (!s || path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (auto& r : s->roots()) {
      if (r->name() != first || r->destroyed()) continue;
      if (slash == std::string::npos) return r.get();
      if (GameObject* found = r->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
  }

  std::string error_;
  std::vector<Fixup> fixups_;
};

/// Writing fields as JSON (snapshots, saving a live tree as a template).
class WriteContext {
 public:
  GameObject* root = nullptr;
  /// A path from the root for objects inside the tree, "/"-prefixed scene path outside it.
  std::string PathOf(const GameObject* o) const {
    std::string p;
    for (const GameObject* at = o; at; at = at->parent()) {
      if (at == root) return p.empty() ? "." : p;
      p = p.empty() ? at->name() : at->name() + "/" + p;
    }
    return "/" + p;
  }
};

/// Cloning a live tree: references to objects inside the source tree are remapped to the copy,
/// references outside it are kept.
class CloneContext {
 public:
  PointerMap<GameObject, GameObject> objects;  ///< source object -> copy
  /// source component -> copy; null for a component that was left out of the copy
  PointerMap<Component, Component> components;

  GameObject* Map(GameObject* source) const {
    GameObject* const* copy = objects.find(source);
    return copy ? *copy : source;
  }
  /// The copy of a component: as recorded in components, otherwise the one at the same
  /// position among the copied object's components.
  Component* Map(Component* source) const {
    if (!source) return nullptr;
    if (Component* const* c = components.find(source)) return *c;
    GameObject* const* copy = objects.find(source->gameObject());
    if (!copy) return source;
    auto& from = source->gameObject()->components();
    auto& to = (*copy)->components();
    for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
      if (from[i].get() == source) return to[i].get();
    }
    return nullptr;
  }
  void Defer(std::function<void()> fixup) { fixups_.push_back(std::move(fixup)); }
  void RunFixups() {
    for (auto& f : fixups_) f();
    fixups_.clear();
  }

 private:
  std::vector<std::function<void()>> fixups_;
};

}  // namespace eng
