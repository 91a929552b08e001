#pragma once
// Component: a behaviour attached to a GameObject. The scene calls its hooks in this order:
// Awake (once, when its object is first active), OnEnable, Start (once, at the start of the
// first frame it is active and enabled), then every frame Update and LateUpdate, OnDisable
// whenever it stops being active and enabled, and OnDestroy.

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.h"
#include "engine/scene/type_record.h"

namespace eng {

class GameObject;
class Transform;
class Scene;

/// A component type's name, kept once for the life of the process: every component of the
/// type points at the one copy instead of holding its own. Made from any text (a registry
/// makes one per type when it registers it).
class TypeName {
 public:
  TypeName(std::string_view name);  // NOLINT: a name converts implicitly

 private:
  friend class Component;
  const std::string* text_;
};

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
  const std::string& typeName() const { return *typeName_; }
  void SetTypeName(TypeName name) { typeName_ = name.text_; }
  /// What is known of the concrete type, set when the component is added to an object.
  const TypeRecord& typeRecord() const { return *record_; }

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
  // A type that declares none of the per-frame hooks is never queued for Start nor kept in
  // the update list (a level's sprites have none); see TypeRecord.
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;
  template <class T>
  friend struct DeclaredHooks;

  static const std::string kNoTypeName;

  GameObject* gameObject_ = nullptr;
  const std::string* typeName_ = &kNoTypeName;
  const TypeRecord* record_ = &TypeRecord::Of<Component>();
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

/// c as a T, or null, answered by the record of c's type: a component of exactly the type T
/// by the record itself, any other from the record's cast answers.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_base_of_v<T, Component>) {
    return c;
  } else {
    const TypeRecord& record = c->typeRecord();
    if constexpr (std::is_base_of_v<Component, T>) {
      if (&record == &TypeRecord::Of<T>()) return static_cast<T*>(c);
    }
    // Not yet added to an object: its record is Component's own, shared by every type.
    if (&record == &TypeRecord::Of<Component>()) return dynamic_cast<T*>(c);
    const std::ptrdiff_t offset = record.CastOffset<T>(c);
    if (offset == TypeRecord::kNotA) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
  }
}

}  // namespace eng
