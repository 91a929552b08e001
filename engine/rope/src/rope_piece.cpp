/*
 * Stores a rope point in its object's local frame, so the point moves with that object.
 */
#include "engine/rope/rope_piece.h"

#include "engine/scene/game_object.h"

namespace eng {

Vec3 RopeWrapPoint::position() const {
  GameObject* o = attached_.get();
  return o ? o->transform()->TransformPoint(local_) : world_;
}

void RopeWrapPoint::Attach(GameObject* object) {
  attached_ = object;
  local_ = {};
  // Attaching null leaves the point at the world position stored earlier.
  world_ = object ? object->transform()->position() : world_;
}

void RopeWrapPoint::Attach(GameObject* object, Vec3 world) {
  attached_ = object;
  local_ = object ? object->transform()->InverseTransformPoint(world) : Vec3{};
  world_ = world;
}

}  // namespace eng
