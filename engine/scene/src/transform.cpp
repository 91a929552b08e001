/*
 * Holds local placement and works out world values on request by walking up the parents; nothing
 * is cached here. Setters taking world values convert them through the parent and end in the local
 * setters, which raise this transform's localVersion_ and the changes_ counter shared by all
 * transforms.
 */
#include "engine/scene/transform.h"

#include "engine/scene/game_object.h"

namespace eng {

// An axis scaled to almost zero gets 0 instead of an infinite inverse: (2, 0, 4) gives (0.5, 0,
// 0.25).
static Vec3 SafeInverse(Vec3 s) {
  auto inv = [](float v) { return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v; };
  return {inv(s.x), inv(s.y), inv(s.z)};
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  ++localVersion_;
  ++changes_;
}

void Transform::SetLocalRotation(Quat q) {
  localRotation_ = q.Normalized();
  ++localVersion_;
  ++changes_;
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  ++localVersion_;
  ++changes_;
}

// The rotation is stored as given, unlike in SetLocalRotation, so the caller must pass a unit
// quaternion. The three values count as one change.
void Transform::SetLocalPlacement(Vec3 position, Quat unitRotation, Vec3 scale) {
  localPosition_ = position;
  localRotation_ = unitRotation;
  localScale_ = scale;
  ++localVersion_;
  ++changes_;
}

Transform* Transform::parent() const {
  GameObject* p = gameObject()->parent();
  return p ? p->transform() : nullptr;
}

Transform::WorldPlacement Transform::worldPlacement() const {
  Transform* p = parent();
  if (!p) return {localPosition_, localRotation_, localScale_};
  WorldPlacement up = p->worldPlacement();
  // The parent's scale applies first, then its rotation, then its position. Under an unrotated
  // parent at x = 10 with scale 2, a local x of 1 lands at 12.
  return {up.position + up.rotation * Scale(up.scale, localPosition_), up.rotation * localRotation_,
          Scale(up.scale, localScale_)};
}

Vec3 Transform::position() const {
  // Walking the parents once: going through the parent's TransformPoint would walk the rest of
  // the chain again at every level.
  return worldPlacement().position;
}

void Transform::SetPosition(Vec3 world) {
  Transform* p = parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
  Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat world) {
  Transform* p = parent();
  // With a parent turned 30 degrees about an axis, a world turn of 90 about the same axis is
  // stored as 60.
  SetLocalRotation(p ? p->rotation().Inverse() * world : world);
}

Vec3 Transform::lossyScale() const {
  Transform* p = parent();
  return p ? Scale(p->lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::WorldPlacement::Apply(Vec3 local) const {
  return position + rotation * Scale(scale, local);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  return worldPlacement().Apply(local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  WorldPlacement w = worldPlacement();
  // Undoes Apply in reverse order: 12 less the position 10 is 2, and halving for the scale gives
  // 1. A collapsed axis comes out as 0.
  return Scale(SafeInverse(w.scale), w.rotation.Inverse() * (world - w.position));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  gameObject()->SetParent(newParent ? newParent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const {
  return static_cast<int>(gameObject()->children().size());
}

Transform* Transform::GetChild(int index) const {
  auto& children = gameObject()->children();
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return children[static_cast<size_t>(index)]->transform();
}

Transform* Transform::Find(const std::string& path) const {
  GameObject* found = gameObject()->FindChild(path);
  return found ? found->transform() : nullptr;
}

uint64_t Transform::version() const {
  uint64_t v = 0;
  // Summing up the chain lets a change to a parent show in its children: versions 3 and 5 give 8,
  // and moving the parent makes it 9.
  for (const Transform* t = this; t; t = t->parent()) v += t->localVersion_;
  return v;
}

}  // namespace eng
