#pragma once
// TypeRecord: what the scene and the registry need to know of a component type, made once per
// type from the type itself: the per-frame hooks it declares, its type descriptor, the way to
// each type it can be cast to, and the entry each registry that registered it keeps for it. A
// component points at the record of its concrete type from the moment it is added.
//
// Main thread only, as the scene.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace eng {

class Component;
class ComponentRegistry;
struct ComponentType;

enum FrameHook : uint8_t {
  kStartHook = 1,
  kUpdateHook = 2,
  kLateUpdateHook = 4,
  kPerFrameHooks = kUpdateHook | kLateUpdateHook,  // what puts a component in the update list
};

// Which of the per-frame hooks T declares itself or takes from a class between it and
// Component. &T::Update names Component's own hook, with that type, exactly when no class on
// the way declares one; a hook that cannot be named from here (private to T) was declared on
// the way too. A declared hook counts even when it calls Component's: only the declaration is
// looked at, never what a call does. Component lets this read its protected hooks.
template <class T>
struct DeclaredHooks {
  using BaseHook = void (Component::*)();

  template <class P>
  static constexpr uint8_t Declared(FrameHook hook) {
    return std::is_same_v<P, BaseHook> ? 0 : hook;
  }
  template <class U, class P = decltype(&U::Start)>
  static constexpr uint8_t Start(int) {
    return Declared<P>(kStartHook);
  }
  template <class U>
  static constexpr uint8_t Start(...) {
    return kStartHook;
  }
  template <class U, class P = decltype(&U::Update)>
  static constexpr uint8_t Update(int) {
    return Declared<P>(kUpdateHook);
  }
  template <class U>
  static constexpr uint8_t Update(...) {
    return kUpdateHook;
  }
  template <class U, class P = decltype(&U::LateUpdate)>
  static constexpr uint8_t LateUpdate(int) {
    return Declared<P>(kLateUpdateHook);
  }
  template <class U>
  static constexpr uint8_t LateUpdate(...) {
    return kLateUpdateHook;
  }

  static constexpr uint8_t kBits = Start<T>(0) | Update<T>(0) | LateUpdate<T>(0);
};

class TypeRecord {
 public:
  /// The record of T, made the first time T is registered or added.
  template <class T>
  static TypeRecord& Of() {
    static_assert(std::is_base_of_v<Component, T>, "records are kept for component types");
    // Never destroyed: scenes and registries held by statics use records while exiting.
    static auto* record = new TypeRecord(typeid(T), DeclaredHooks<T>::kBits);
    return *record;
  }

  const std::type_info& type() const { return *type_; }
  /// The FrameHook bits of the hooks the type declares.
  uint8_t hooks() const { return hooks_; }
  bool updates() const { return (hooks_ & kPerFrameHooks) != 0; }

  /// Where a T sits in an object of this type: dynamic_cast's answer, as an offset from the
  /// Component part or kNotA. C++ cannot list a type's bases, so each asked type is cast once,
  /// the first time one of this type is asked for it (a level asks thousands of times: every
  /// GetComponent over every component of an object), and read by its slot from then on.
  static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
  template <class T>
  std::ptrdiff_t CastOffset(Component* c) const {
    const size_t slot = CastSlot<T>();
    if (slot >= casts_.size()) casts_.resize(slot + 1, kUnasked);
    std::ptrdiff_t& offset = casts_[slot];
    if (offset == kUnasked) {
      T* cast = dynamic_cast<T*>(c);
      offset = cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(c) : kNotA;
    }
    return offset;
  }

  /// The entry registry keeps for the type, or null when it did not register it.
  const ComponentType* EntryIn(const ComponentRegistry& registry) const {
    for (const auto& [owner, entry] : entries_) {
      if (owner == &registry) return entry;
    }
    return nullptr;
  }
  void SetEntry(const ComponentRegistry& registry, const ComponentType& entry) {
    for (auto& [owner, known] : entries_) {
      if (owner == &registry) {
        known = &entry;
        return;
      }
    }
    entries_.emplace_back(&registry, &entry);
  }
  /// A registry that goes away or moves its entries to another.
  void MoveEntry(const ComponentRegistry& from, const ComponentRegistry* to) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->first != &from) continue;
      if (to) {
        it->first = to;
      } else {
        entries_.erase(it);
      }
      return;
    }
  }

 private:
  static constexpr std::ptrdiff_t kUnasked = PTRDIFF_MAX;
  TypeRecord(const std::type_info& type, uint8_t hooks) : type_(&type), hooks_(hooks) {}

  // A number each asked type draws once, so that an answer is found by index, not by a hash.
  static size_t NextCastSlot() {
    static size_t next = 0;
    return next++;
  }
  template <class T>
  static size_t CastSlot() {
    static const size_t slot = NextCastSlot();
    return slot;
  }

  const std::type_info* type_;
  uint8_t hooks_;
  mutable std::vector<std::ptrdiff_t> casts_;  // by cast slot
  // One entry for each registry that registered the type: the game has one, tests a few.
  std::vector<std::pair<const ComponentRegistry*, const ComponentType*>> entries_;
};

}  // namespace eng
