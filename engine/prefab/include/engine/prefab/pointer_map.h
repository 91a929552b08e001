#pragma once
// PointerMap: from one object's address to another's, for the source-to-copy tables of a clone.
// A copy of a level records every object and component once and looks each up a few times; a
// node per entry (a standard hash map) costs an allocation per entry and a pointer chase per
// lookup. This keeps the pairs in one open-addressed array (linear probing), sized once for
// the whole tree. There is no erase: a table lives for one clone.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

template <class K, class V>
class PointerMap {
 public:
  /// Room for this many keys without growing.
  void reserve(size_t keys) {
    size_t capacity = 16;
    while (capacity < keys * 2) capacity *= 2;  // at most half full keeps probes short
    if (capacity > slots_.size()) Rehash(capacity);
  }
  /// Sets the value of key (a non-null address), adding the key if it is new.
  void set(const K* key, V* value) {
    if ((size_ + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 16 : slots_.size() * 2);
    Slot& slot = SlotOf(key);
    if (!slot.key) {
      slot.key = key;
      ++size_;
    }
    slot.value = value;
  }
  /// The value of key, or null when the key was never set (a set value may be null too).
  V* const* find(const K* key) const {
    if (slots_.empty() || !key) return nullptr;
    const Slot& slot = const_cast<PointerMap*>(this)->SlotOf(key);
    return slot.key ? &slot.value : nullptr;
  }
  size_t size() const { return size_; }

 private:
  struct Slot {
    const K* key = nullptr;
    V* value = nullptr;
  };

  // The slot holding key, or the empty slot where it belongs.
  Slot& SlotOf(const K* key) {
    const size_t mask = slots_.size() - 1;
    // Fibonacci hashing: the top bits of the product depend on every bit of the address, so
    // blocks carved at a fixed stride spread over the whole table.
    size_t i = static_cast<size_t>(
        (uint64_t{reinterpret_cast<uintptr_t>(key)} * uint64_t{0x9E3779B97F4A7C15}) >> shift_);
    while (slots_[i].key && slots_[i].key != key) i = (i + 1) & mask;
    return slots_[i];
  }

  void Rehash(size_t capacity) {
    std::vector<Slot> old(capacity);
    old.swap(slots_);
    shift_ = 64;
    for (size_t c = capacity; c > 1; c /= 2) --shift_;
    for (const Slot& s : old) {
      if (s.key) SlotOf(s.key) = s;
    }
  }

  std::vector<Slot> slots_;  // a power of two in size, or empty
  int shift_ = 64;           // 64 - log2(slots_.size()): keeps the top bits of the hash
  size_t size_ = 0;
};

}  // namespace eng
