#pragma once
// RopePiece: one straight stretch of a WrappingRope, on a child object of the rope's object.
// It runs from its shoulder-side wrap point to its hand-side wrap point; each point is attached
// to the object it bends on (the collider's object) and follows it when it moves.

#include "engine/core/math.h"
#include "engine/prefab/component_registry.h"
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
  friend struct FieldCodec<RopeWrapPoint>;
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

  /// Pieces are made by the rope, but a live rope is cloned with its level (the capture copy).
  static void Reflect(Fields<RopePiece>& f) {
    f.Add("shoulder", &RopePiece::shoulder_);
    f.Add("hand", &RopePiece::hand_);
    f.Add("turn", &RopePiece::turn_);
  }

 private:
  RopeWrapPoint shoulder_;
  RopeWrapPoint hand_;
  int turn_ = 0;
};

/// A wrap point as {"attached": path or null, "local": [x, y, z], "world": [x, y, z]}; a clone
/// re-attaches to the copy of the object the source was attached to.
template <>
struct FieldCodec<RopeWrapPoint> {
  static bool Read(const Json& j, RopeWrapPoint& out, ReadContext& ctx) {
    if (!j.is_object()) return ctx.Fail("expected {\"attached\", \"local\", \"world\"}");
    if (j.contains("local") && !FieldCodec<Vec3>::Read(j["local"], out.local_, ctx)) return false;
    if (j.contains("world") && !FieldCodec<Vec3>::Read(j["world"], out.world_, ctx)) return false;
    return !j.contains("attached") ||
           FieldCodec<Ref<GameObject>>::Read(j["attached"], out.attached_, ctx);
  }
  static Json Write(const RopeWrapPoint& p, const WriteContext& ctx) {
    return Json{{"attached", FieldCodec<Ref<GameObject>>::Write(p.attached_, ctx)},
                {"local", FieldCodec<Vec3>::Write(p.local_, ctx)},
                {"world", FieldCodec<Vec3>::Write(p.world_, ctx)}};
  }
  static void Copy(const RopeWrapPoint& from, RopeWrapPoint& to, CloneContext& ctx) {
    to.local_ = from.local_;
    to.world_ = from.world_;
    FieldCodec<Ref<GameObject>>::Copy(from.attached_, to.attached_, ctx);
  }
};

}  // namespace eng
