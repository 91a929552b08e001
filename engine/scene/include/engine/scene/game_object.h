#pragma once
// GameObject: a named node of the scene tree. It owns its children and its components; the
// first component is always its Transform. Create objects through Scene::CreateObject.

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/interned_string.h"
#include "engine/scene/component.h"
#include "engine/scene/object_pool.h"
#include "engine/scene/transform.h"

namespace eng {

class Scene;
class GameObject;

// An object's children and components (and the scene's roots), with storage from the object
// pool like the objects themselves.
using ObjectList =
    std::vector<std::unique_ptr<GameObject>, PoolAllocator<std::unique_ptr<GameObject>>>;
using ComponentList =
    std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;

class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string_view name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return *tag_; }
  void SetTag(std::string_view tag) {
    if (*tag_ != tag) tag_ = &InternString(tag);
  }
  bool CompareTag(std::string_view tag) const { return *tag_ == tag; }
  /// 0 to 31.
  int layer() const { return layer_; }
  void SetLayer(int layer);
  /// Bumped whenever any object's layer changes: the physics queries, which sort what they
  /// hold by layer, look again only then.
  static uint64_t layerChangeCount() { return layerChanges_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  /// Counts the times this object stopped being active in hierarchy; timed routines compare it
  /// to drop themselves when their owner's object was deactivated.
  uint64_t deactivationCount() const { return deactivationCount_; }
  bool destroyed() const { return destroyPending_ || !IsAlive(); }

  Scene& scene() const { return *scene_; }
  Transform* transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  const ObjectList& children() const { return children_; }
  /// Moves this object under newParent (null: to the scene's roots), see Transform::SetParent.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  /// Position among the parent's children.
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  /// "Root/Child/Grandchild".
  std::string path() const;
  /// Child below this object by name or "A/B" path; inactive objects are found too.
  GameObject* FindChild(const std::string& path) const;

  /// Adds a component of type T, constructed in place. Awake and OnEnable run at once when the
  /// object is active in hierarchy.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    raw->record_ = &TypeRecord::Of<T>();
    Attach(std::move(c));
    return raw;
  }
  /// Swaps the Transform for a derived type (a UI rect transform), keeping local placement.
  template <class T>
  T* ReplaceTransform() {
    auto t = std::make_unique<T>();
    T* raw = t.get();
    raw->record_ = &TypeRecord::Of<T>();
    ReplaceTransformWith(std::move(t));
    return raw;
  }

  const ComponentList& components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_) {
      if (c->destroyPending_) continue;
      if (auto* t = ComponentAs<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
      if (c->destroyPending_) continue;
      if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    }
    return out;
  }
  /// Depth first, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& child : children_) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  /// This object first, then up through the parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_) {
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_) {
      if (c->destroyPending_) continue;
      if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    }
    for (auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }

  static const std::string& UntaggedTag() {
    static const std::string& untagged = InternString("Untagged");
    return untagged;
  }
  void Attach(std::unique_ptr<Component> component);
  void ReplaceTransformWith(std::unique_ptr<Transform> t);
  void RefreshActiveInHierarchy();
  std::unique_ptr<GameObject> DetachFromOwner();

  Scene* scene_;
  std::string name_;
  const std::string* tag_ = &UntaggedTag();  // shared by every object of the tag
  int layer_ = 0;
  static inline uint64_t layerChanges_ = 0;  // main thread only, like every object
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  uint64_t deactivationCount_ = 0;
  GameObject* parent_ = nullptr;
  Transform* transform_ = nullptr;
  ObjectList children_;
  ComponentList components_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

}  // namespace eng
