#include "engine/prefab/clone.h"

#include <typeindex>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "type_name.h"

namespace eng {
namespace {

class TreeCopier {
 public:
  explicit TreeCopier(const ComponentRegistry& registry) : registry_(registry) {}

  /// Sizes the object map for the whole tree up front, so that copying never rehashes it.
  void ReserveFor(const GameObject& root) {
    size_t objects = 0;
    std::vector<const GameObject*> stack{&root};
    while (!stack.empty()) {
      const GameObject* o = stack.back();
      stack.pop_back();
      ++objects;
      for (const auto& child : o->children()) stack.push_back(child.get());
    }
    context_.objects.reserve(objects);
  }

  void Copy(const GameObject& from, GameObject& to) {
    context_.objects.set(&from, &to);
    to.SetTag(from.tag());
    to.SetLayer(from.layer());
    CopyTransform(*from.transform(), to);
    const auto& components = from.components();
    for (size_t i = 1; i < components.size(); ++i) CopyComponent(*components[i], i, to);
    for (const auto& child : from.children()) {
      if (child->destroyed()) continue;
      GameObject* c = to.scene().CreateObject(child->name(), &to, child->activeSelf());
      Copy(*child, *c);
    }
  }

  CloneContext& context() { return context_; }

 private:
  void CopyTransform(const Transform& from, GameObject& to) {
    Transform* t = to.transform();
    // Most are plain transforms; one type's descriptors compare equal by address first.
    if (&typeid(from) != &typeid(Transform) && typeid(from) != typeid(Transform)) {
      if (const ComponentType* type = registry_.Find(from)) {
        t = static_cast<Transform*>(type->addTo(to));
        for (const FieldInfo& f : type->fields) f.copy(from, *t, context_);
      } else {
        Log::Error(LogLine(from.gameObject()->path(), ": ", ComponentTypeName(from),
                           ": not in the component registry, copied as a plain Transform"));
      }
    }
    t->SetLocalPlacement(from.localPosition(), from.localRotation(), from.localScale());
    // Both transforms come first on their objects: found by position, nothing to record.
  }

  // A copied component is found by its position on the copied object (CloneContext::Map);
  // only one left out, or one after it, whose position then differs, is recorded.
  void CopyComponent(const Component& from, size_t index, GameObject& to) {
    if (from.destroyed()) {
      context_.components.set(&from, nullptr);
      return;
    }
    const ComponentType* type = registry_.Find(from);
    if (!type) {
      Log::Error(LogLine(from.gameObject()->path(), ": ", ComponentTypeName(from),
                         ": not in the component registry, left out of the copy"));
      context_.components.set(&from, nullptr);
      return;
    }
    Component* c = type->addTo(to);
    if (!from.enabled()) c->SetEnabled(false);
    for (const FieldInfo& f : type->fields) f.copy(from, *c, context_);
    if (to.components().size() != index + 1 || to.components()[index].get() != c) {
      context_.components.set(&from, c);
    }
  }

  const ComponentRegistry& registry_;
  CloneContext context_;
};

}  // namespace

GameObject* Clone(GameObject* live, GameObject* parent, const ComponentRegistry& registry) {
  if (!live || live->destroyed()) {
    Log::Error("Clone: the object to copy is gone");
    return nullptr;
  }
  for (GameObject* p = parent; p; p = p->parent()) {
    if (p == live) {
      Log::Error(LogLine(live->path(), ": cannot be copied into itself (", parent->path(), ")"));
      return nullptr;
    }
  }
  Scene& scene = live->scene();
  if (parent && &parent->scene() != &scene) {
    Log::Error(LogLine(live->path(), ": cannot be copied into another scene"));
    return nullptr;
  }
  // Built asleep, like an instance of a template: fields and references first, then wake.
  GameObject* copy = scene.CreateObject(live->name(), parent, false);
  TreeCopier copier(registry);
  copier.ReserveFor(*live);
  copier.Copy(*live, *copy);
  copier.context().RunFixups();
  copy->SetActive(live->activeSelf());
  return copy;
}

}  // namespace eng
