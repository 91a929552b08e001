#pragma once
// Object is the base of everything a scene owns (game objects and their components). The first
// weak reference to an object gives it a life token that every later reference shares, so a
// reference reads empty as soon as its target is gone, however the game held on to it. Most
// objects of a level (its sprites, their transforms) are never referenced, and make none.

#include <memory>
#include <new>
#include <string>

#include "engine/scene/object_pool.h"

namespace eng {

struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() {
    if (token_) token_->alive = false;
  }

  // Objects and components come from the pool: levels make and free them by the hundred.
  static void* operator new(size_t bytes) { return ObjectPool::Allocate(bytes); }
  static void operator delete(void* block, size_t bytes) { ObjectPool::Release(block, bytes); }
  static void* operator new(size_t bytes, std::align_val_t align) {
    return ::operator new(bytes, align);
  }
  static void operator delete(void* block, size_t, std::align_val_t align) {
    // The unsized form: clang 14 does not have sized deallocation on by default.
    ::operator delete(block, align);
  }

  /// Made on first use; main thread only, like the scene.
  const std::shared_ptr<LifeToken>& lifeToken() const {
    if (!token_) token_ = std::allocate_shared<LifeToken>(PoolAllocator<LifeToken>());
    return token_;
  }
  /// True until the object is destroyed (its memory goes with it, so only a Ref can tell after).
  bool IsAlive() const { return !token_ || token_->alive; }

 private:
  mutable std::shared_ptr<LifeToken> token_;
};

/// A weak reference to a scene object or component. Reads as null once the target has been
/// destroyed (at the end of the frame of its Destroy, or at DestroyImmediate).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit on purpose, a pointer converts to a reference
    if (target) {
      ptr_ = target;
      token_ = static_cast<const Object*>(target)->lifeToken();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace eng
