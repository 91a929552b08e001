#pragma once
// UnusedHooks: which per-frame hooks (Start, Update, LateUpdate) a component type leaves as
// Component has them, learned the first time one of its instances runs them. Most components
// of a level (sprites, colliders, markers) have none of their own; once their type is known
// the scene neither queues them for a Start nor keeps them in its update list, instead of
// calling a thousand empty functions every frame.
//
// Internal to the scene. Main thread only, as the scene.

#include <cstdint>
#include <typeinfo>
#include <unordered_map>

namespace eng {

class Component;

enum FrameHook : uint8_t {
  kStartHook = 1,
  kUpdateHook = 2,
  kLateUpdateHook = 4,
  kPerFrameHooks = kUpdateHook | kLateUpdateHook,  // what keeps a component in the update list
  kEveryFrameHook = kStartHook | kUpdateHook | kLateUpdateHook,
};

class UnusedHooks {
 public:
  /// The hooks known to be left to the base by c's type (its most derived one).
  static uint8_t Of(const Component& c) {
    const std::type_info* type = &typeid(c);
    Table& t = TheTable();
    if (type == t.lastType) return t.lastBits;
    auto it = t.bits.find(type);
    t.lastType = type;
    t.lastBits = it == t.bits.end() ? 0 : it->second;
    return t.lastBits;
  }
  /// Called by Component's own hook bodies. The scene asks BaseRan right after it calls a hook,
  /// without touching the component (which the hook may have destroyed).
  static void NoteBaseRan(const Component* c, FrameHook hook) {
    Table& t = TheTable();
    t.baseRanFor = c;
    t.baseRanHook = hook;
  }
  static void ForgetBaseRan() { TheTable().baseRanFor = nullptr; }
  static bool BaseRan(const Component* c, FrameHook hook) {
    const Table& t = TheTable();
    return t.baseRanFor == c && t.baseRanHook == hook;
  }

  /// The base's hook of these kinds ran for c: its whole type leaves them.
  static uint8_t Learn(const Component& c, uint8_t hooks) {
    const std::type_info* type = &typeid(c);
    Table& t = TheTable();
    uint8_t& bits = t.bits[type];
    bits |= hooks;
    if (type == t.lastType) t.lastBits = bits;
    return bits;
  }

 private:
  struct Table {
    std::unordered_map<const std::type_info*, uint8_t> bits;
    // Levels add and run components of the same type in a row: the last answer first.
    const std::type_info* lastType = nullptr;
    uint8_t lastBits = 0;
    const Component* baseRanFor = nullptr;
    FrameHook baseRanHook = kStartHook;
  };
  static Table& TheTable() {
    // Never destroyed: scenes held by statics run hooks while exiting.
    static auto* table = new Table;
    return *table;
  }
};

}  // namespace eng
