#pragma once
// Transform: where a GameObject stands. Local placement relative to the parent (position,
// rotation, scale); world placement derived through the parents. Units are world units, y up.

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {

class Transform : public Component {
 public:
  Transform() = default;

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q);
  Vec3 localEulerAngles() const { return localRotation_.ToEuler(); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::FromEuler(degrees)); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);
  /// All three at once, for trees built by the hundred (templates, copies): unitRotation is
  /// taken as it is, so it must already be of unit length (another transform's, a template's).
  void SetLocalPlacement(Vec3 position, Quat unitRotation, Vec3 scale);

  Vec3 position() const;
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().ToEuler(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::FromEuler(degrees)); }
  /// World scale as the product of the scales up the chain (exact without skewing rotations).
  Vec3 lossyScale() const;

  /// World position, rotation and scale together.
  struct WorldPlacement {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    /// What TransformPoint gives for a local point of the transform this was taken from.
    Vec3 Apply(Vec3 local) const;
  };
  /// One walk up the parents for all three, with the same arithmetic as position(),
  /// rotation() and lossyScale() each do on their own (the same values, to the last bit):
  /// code that needs more than one of them, or many points, walks once.
  WorldPlacement worldPlacement() const;

  /// Local point to world, and back.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }

  /// The parent's transform, or null at a root.
  Transform* parent() const;
  /// Re-parents the object. worldPositionStays keeps the world placement; otherwise the local
  /// placement is kept and the world placement follows the new parent.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  /// Direct child by name, or a path "A/B" below this transform.
  Transform* Find(const std::string& path) const;

  /// Bumped on every change of this transform or any of its parents' placement.
  uint64_t version() const;
  /// Bumped on every change of any transform's placement or parent: systems that mirror
  /// placements (physics) skip their sync while it stands still.
  static uint64_t changeCount() { return changes_; }

 private:
  friend class GameObject;

  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  static inline uint64_t changes_ = 0;  // main thread only, like every transform
  uint64_t localVersion_ = 0;
};

}  // namespace eng
