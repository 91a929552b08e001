#pragma once
// ObjectPool: where game objects, components and their life tokens live. Loading a level makes
// and destroying it frees hundreds of each, every few seconds of play; from the general
// allocator that is a search of its bins per object and a merge of free chunks per release.
// The pool keeps one free list per size class (multiples of 16 bytes up to kLargest) and
// carves them from large chunks, so a block freed by one level is the block the next level
// gets: no search, no growth from load to load. Chunks stay for the life of the process.
// Taking and returning a block of a class that has one free is inline: a level load does it
// thousands of times.
//
// Main thread only, as the scene itself. Under AddressSanitizer every request goes to the
// general allocator, so that use after free is still caught.

#include <array>
#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TL_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TL_POOL_BYPASS 1
#endif
#endif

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
  static ObjectPoolStats Stats() { return state_.stats; }

 private:
  static constexpr size_t kGranule = 16;
  static constexpr size_t kClasses = kLargest / kGranule;

  struct FreeBlock {
    FreeBlock* next;
  };
  struct State {
    std::array<FreeBlock*, kClasses> free{};
    char* chunkCursor = nullptr;  // the unused rest of the newest chunk
    size_t chunkLeft = 0;
    ObjectPoolStats stats;
  };

  /// The class of a request: 1..16 bytes is class 0, 17..32 class 1, and so on.
  static size_t ClassOf(size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGranule; }
  /// A block of a class with nothing free: carved from the newest chunk (or a new one).
  static void* Carve(size_t index);

  // Trivially destructible, so never torn down: blocks may be returned while other statics
  // are destroyed at exit.
  static constinit State state_;
};

inline void* ObjectPool::Allocate(size_t bytes) {
#ifdef TL_POOL_BYPASS
  return ::operator new(bytes);
#else
  if (bytes > kLargest) return ::operator new(bytes);
  const size_t index = ClassOf(bytes);
  FreeBlock* block = state_.free[index];
  if (!block) return Carve(index);
  state_.free[index] = block->next;
  state_.stats.bytesInUse += (index + 1) * kGranule;
  return block;
#endif
}

inline void ObjectPool::Release(void* block, size_t bytes) {
  if (!block) return;
#ifdef TL_POOL_BYPASS
  ::operator delete(block);
  (void)bytes;
#else
  if (bytes > kLargest) {
    ::operator delete(block);
    return;
  }
  const size_t index = ClassOf(bytes);
  state_.stats.bytesInUse -= (index + 1) * kGranule;
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = state_.free[index];
  state_.free[index] = freed;
#endif
}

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
