#pragma once
// RopePiece: one straight stretch of a WrappingRope, on a child object of the rope's object.
// It runs from its shoulder-side wrap point to its hand-side wrap point; each point is attached
// to the object it bends on (the collider's object) and follows it when it moves.

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {

class GameObject;

class RopeWrapPoint {
 public:
  /// World units.
  Vec3 position() const;
  /// The object the point follows, null when it stays where it was put.
  GameObject* attachedObject() const { return attached_.get(); }
  /// Follows object at its origin.
  void Attach(GameObject* object);
  /// Follows object, at a world point given now.
  void Attach(GameObject* object, Vec3 world);

 private:
  Ref<GameObject> attached_;
  Vec3 local_;  // in the attached object's frame
  Vec3 world_;  // where it stays once the object is gone
};

class RopePiece : public Component {
 public:
  RopeWrapPoint& shoulderPoint() { return shoulder_; }
  const RopeWrapPoint& shoulderPoint() const { return shoulder_; }
  RopeWrapPoint& handPoint() { return hand_; }
  const RopeWrapPoint& handPoint() const { return hand_; }
  /// +1 when the rope turns counter-clockwise at the shoulder-side point, -1 clockwise, 0 for
  /// the first piece (which starts at the root, not at a bend).
  int turn() const { return turn_; }
  void SetTurn(int turn) { turn_ = turn; }

 private:
  RopeWrapPoint shoulder_;
  RopeWrapPoint hand_;
  int turn_ = 0;
};

}  // namespace eng
