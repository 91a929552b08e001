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
    // A search of a tree asks about the same few types in a row: the last answer first.
    static const std::type_info* lastType = nullptr;
    static std::ptrdiff_t lastOffset = 0;
    const std::type_info* type = &typeid(*c);
    if (type != lastType) {
      auto it = offsets->find(type);
      if (it == offsets->end()) {
        T* cast = dynamic_cast<T*>(c);
        std::ptrdiff_t offset =
            cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(c) : kNotA;
        it = offsets->emplace(type, offset).first;
      }
      lastType = type;
      lastOffset = it->second;
    }
    if (lastOffset == kNotA) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + lastOffset);
  }
}

}  // namespace eng
