#include "engine/scene/object_pool.h"

namespace eng {

namespace {
constexpr size_t kChunkBytes = 64 * 1024;
}  // namespace

constinit ObjectPool::State ObjectPool::state_;

void* ObjectPool::Carve(size_t index) {
  const size_t blockBytes = (index + 1) * kGranule;
  State& pool = state_;
  if (pool.chunkLeft < blockBytes) {
    // The rest of the old chunk is too small for this class; it stays unused.
    pool.chunkCursor = static_cast<char*>(::operator new(kChunkBytes));
    pool.chunkLeft = kChunkBytes;
    pool.stats.bytesReserved += kChunkBytes;
  }
  void* block = pool.chunkCursor;
  pool.chunkCursor += blockBytes;
  pool.chunkLeft -= blockBytes;
  pool.stats.bytesInUse += blockBytes;
  return block;
}

}  // namespace eng
