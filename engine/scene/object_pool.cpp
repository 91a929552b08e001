/*
 * Serves small blocks from one process-wide Pool. Allocate rounds the size up to a class, pops
 * that class's free list and carves from the newest chunk only when the list is empty; Release
 * pushes the block back on the same list. Both work out the class from the byte count alone, so
 * the two calls for a block must be given the same count.
 */
#include "engine/scene/object_pool.h"

#include <array>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define TL_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TL_POOL_BYPASS 1
#endif
#endif

namespace eng {

namespace {

constexpr size_t kGranule = 16;
constexpr size_t kClasses = ObjectPool::kLargest / kGranule;
constexpr size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  std::array<FreeBlock*, kClasses> free{};
  char* chunkCursor = nullptr;  // the unused rest of the newest chunk
  size_t chunkLeft = 0;
  ObjectPoolStats stats;
};

Pool& ThePool() {
  // Never destroyed: blocks may be returned while statics are torn down at exit.
  static Pool* pool = new Pool;
  return *pool;
}

// Sizes 1 to 16 fall in class 0, 17 to 32 in class 1, and so on to 1024 in class 63. Zero is
// handled apart because bytes - 1 would wrap around.
[[maybe_unused]] size_t ClassOf(size_t bytes) {
  return bytes == 0 ? 0 : (bytes - 1) / kGranule;
}

[[maybe_unused]] void* Carve(Pool& pool, size_t blockBytes) {
  if (pool.chunkLeft < blockBytes) {
    // The rest of the old chunk is too small for this class; it stays unused.
    pool.chunkCursor = static_cast<char*>(::operator new(kChunkBytes));
    pool.chunkLeft = kChunkBytes;
    pool.stats.bytesReserved += kChunkBytes;
  }
  void* block = pool.chunkCursor;
  pool.chunkCursor += blockBytes;
  pool.chunkLeft -= blockBytes;
  return block;
}

}  // namespace

void* ObjectPool::Allocate(size_t bytes) {
#ifdef TL_POOL_BYPASS
  return ::operator new(bytes);
#else
  if (bytes > kLargest) return ::operator new(bytes);
  Pool& pool = ThePool();
  size_t index = ClassOf(bytes);
  size_t blockBytes = (index + 1) * kGranule;
  pool.stats.bytesInUse += blockBytes;
  if (FreeBlock* block = pool.free[index]) {
    pool.free[index] = block->next;
    return block;
  }
  return Carve(pool, blockBytes);
#endif
}

void ObjectPool::Release(void* block, size_t bytes) {
  if (!block) return;
#ifdef TL_POOL_BYPASS
  ::operator delete(block);
  (void)bytes;
#else
  if (bytes > kLargest) {
    ::operator delete(block);
    return;
  }
  Pool& pool = ThePool();
  size_t index = ClassOf(bytes);
  pool.stats.bytesInUse -= (index + 1) * kGranule;
  // The link is written into the freed block itself, for which the 16-byte minimum leaves room, so
  // the start of the old contents is lost here.
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = pool.free[index];
  pool.free[index] = freed;
#endif
}

ObjectPoolStats ObjectPool::Stats() {
  return ThePool().stats;
}

}  // namespace eng
