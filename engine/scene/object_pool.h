#pragma once
// ObjectPool: where game objects, components and their life tokens live. Loading a level makes
// and destroying it frees hundreds of each, every few seconds of play; from the general
// allocator that is a search of its bins per object and a merge of free chunks per release.
// The pool keeps one free list per size class (multiples of 16 bytes up to kLargest) and
// carves them from large chunks, so a block freed by one level is the block the next level
// gets: no search, no growth from load to load. Chunks stay for the life of the process.
//
// Main thread only, as the scene itself. Under AddressSanitizer every request goes to the
// general allocator, so that use after free is still caught.

#include <cstddef>
#include <new>

namespace eng {

struct ObjectPoolStats {
  size_t bytesInUse = 0;     ///< bytes of blocks handed out and not yet returned
  size_t bytesReserved = 0;  ///< bytes of every chunk taken from the general allocator
};

class ObjectPool {
 public:
  /// Blocks larger than this go to the general allocator.
  static constexpr size_t kLargest = 1024;

  static void* Allocate(size_t bytes);
  /// bytes as given to Allocate.
  static void Release(void* block, size_t bytes);
  static ObjectPoolStats Stats();
};

/// A standard allocator on the pool, for the shared life tokens.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) {}  // NOLINT: rebinding converts implicitly
  T* allocate(size_t n) { return static_cast<T*>(ObjectPool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, size_t n) { ObjectPool::Release(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const {
    return true;
  }
  template <class U>
  bool operator!=(const PoolAllocator<U>&) const {
    return false;
  }
};

}  // namespace eng
