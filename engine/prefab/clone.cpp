/*
 * Copies a live object tree within its scene in two passes. Clone checks its arguments, creates an
 * inactive root and lets TreeCopier walk the tree, recording in the CloneContext which copy stands
 * for which original. Reference fields defer their remapping to that context, so RunFixups must
 * follow the whole copy and precede SetActive, which lets the copy wake with its references in
 * place.
 */
#include "engine/prefab/clone.h"

#include <typeindex>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefab/type_name.h"
#include "engine/scene/scene.h"

namespace eng {
namespace {

class TreeCopier {
 public:
  explicit TreeCopier(const ComponentRegistry& registry) : registry_(registry) {}

  /// Sizes the maps for the whole tree up front, so that copying never rehashes them.
  void ReserveFor(const GameObject& root) {
    size_t objects = 0;
    size_t components = 0;
    // Destroyed children are counted although Copy skips them, so the totals are upper bounds.
    std::vector<const GameObject*> stack{&root};
    while (!stack.empty()) {
      const GameObject* o = stack.back();
      stack.pop_back();
      ++objects;
      components += o->components().size();
      for (const auto& child : o->children()) stack.push_back(child.get());
    }
    context_.objects.reserve(objects);
    context_.components.reserve(components);
  }

  void Copy(const GameObject& from, GameObject& to) {
    context_.objects.set(&from, &to);
    to.SetTag(from.tag());
    to.SetLayer(from.layer());
    CopyTransform(*from.transform(), to);
    const auto& components = from.components();
    // Starts at 1 because slot 0 is the transform, which CopyTransform has already handled.
    for (size_t i = 1; i < components.size(); ++i) CopyComponent(*components[i], to);
    for (const auto& child : from.children()) {
      if (child->destroyed()) continue;
      // The child can take its own active flag at once: the root above it is still inactive.
      GameObject* c = to.scene().CreateObject(child->name(), &to, child->activeSelf());
      Copy(*child, *c);
    }
  }

  CloneContext& context() { return context_; }

 private:
  void CopyTransform(const Transform& from, GameObject& to) {
    Transform* t = to.transform();
    // A subclass of Transform is added through the registry and gets its reflected fields; a plain
    // one keeps the transform its object was created with.
    if (std::type_index(typeid(from)) != std::type_index(typeid(Transform))) {
      if (const ComponentType* type = registry_.Find(from)) {
        t = static_cast<Transform*>(type->addTo(to));
        for (const FieldInfo& f : type->fields) f.copy(from, *t, context_);
      } else {
        Log::Error(LogLine(from.gameObject()->path(), ": ", ComponentTypeName(from),
                           ": not in the component registry, copied as a plain Transform"));
      }
    }
    t->SetLocalPlacement(from.localPosition(), from.localRotation(), from.localScale());
    context_.components.set(&from, t);
  }

  void CopyComponent(const Component& from, GameObject& to) {
    if (from.destroyed()) return;
    const ComponentType* type = registry_.Find(from);
    if (!type) {
      Log::Error(LogLine(from.gameObject()->path(), ": ", ComponentTypeName(from),
                         ": not in the component registry, left out of the copy"));
      // The explicit null marks a component inside the tree that has no copy; one outside the tree
      // has no entry.
      context_.components.set(&from, nullptr);
      return;
    }
    Component* c = type->addTo(to);
    if (!from.enabled()) c->SetEnabled(false);
    for (const FieldInfo& f : type->fields) f.copy(from, *c, context_);
    context_.components.set(&from, c);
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
  // Climbs from parent to its root; meeting live would put the copy inside the tree being walked.
  // Passing live itself as parent is refused too.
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
