#pragma once
// Component: a behaviour attached to a GameObject. The scene calls its hooks in this order:
// Awake (once, when its object is first active), OnEnable, Start (once, at the start of the
// first frame it is active and enabled), then every frame Update and LateUpdate, OnDisable
// whenever it stops being active and enabled, and OnDestroy.

#include <string>
#include <vector>

#include "engine/scene/object.h"

namespace eng {

class GameObject;
class Transform;
class Scene;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Active in hierarchy, enabled and not yet destroyed: the state in which it gets Update.
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyPending_ || !IsAlive(); }

  /// Registry name of the concrete type ("" until the component registry names it).
  const std::string& typeName() const { return typeName_; }
  void SetTypeName(std::string name) { typeName_ = std::move(name); }

  // Convenience forwards to the object.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* gameObject_ = nullptr;
  std::string typeName_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  bool destroyPending_ = false;
  bool isTransform_ = false;
  size_t updateSlot_ = static_cast<size_t>(-1);
  size_t startSlot_ = static_cast<size_t>(-1);
};

}  // namespace eng
