#pragma once
// ComponentAs<T>: dynamic_cast<T*> of a component, remembered per concrete type. A cast walks
// the class hierarchy and compares type names as strings, and a level load asks thousands of
// them (every GetComponent over every component of an object); the answer for one concrete
// type is always the same, null or one fixed offset, so each pair is cast once. Main thread
// only, as the scene.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/component.h"

namespace eng {

template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_base_of_v<T, Component>) {
    return c;
  } else {
    constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
    // Keyed by the type's descriptor; a type with two descriptors (across shared libraries)
    // only takes two entries. Never destroyed: scenes held by statics ask while exiting.
    static auto* offsets = new std::unordered_map<const std::type_info*, std::ptrdiff_t>;
    // A walk over objects meets a handful of types over and over (transforms, sprites,
    // colliders): a few answers by the descriptor's address come before the map.
    struct Recent {
      const std::type_info* type = nullptr;
      std::ptrdiff_t offset = 0;
    };
    static Recent recent[4];
    const std::type_info* type = &typeid(*c);
    Recent& slot =
        recent[(uint64_t{reinterpret_cast<uintptr_t>(type)} * 0x9E3779B97F4A7C15u) >> 62];
    if (slot.type != type) {
      auto it = offsets->find(type);
      if (it == offsets->end()) {
        T* cast = dynamic_cast<T*>(c);
        std::ptrdiff_t offset =
            cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(c) : kNotA;
        it = offsets->emplace(type, offset).first;
      }
      slot = {type, it->second};
    }
    if (slot.offset == kNotA) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot.offset);
  }
}

}  // namespace eng
