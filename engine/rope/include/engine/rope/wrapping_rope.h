#pragma once
// WrappingRope: a rope from a root object (the shoulder) to a back-end object (the wrist) that
// bends around the colliders it is swept against. It keeps its shape as pieces, one child object
// per straight stretch, in order from the root, and draws itself as a flat band (mesh()).
// See docs/rope.md for how it wraps and unwraps.

#include <vector>

#include "engine/core/mesh_data.h"
#include "engine/physics/collider_outline.h"
#include "engine/physics/layers.h"
#include "engine/prefab/component_registry.h"
#include "engine/rope/rope_piece.h"
#include "engine/scene/component.h"

namespace eng {

class Collider;
class PhysicsWorld;

class WrappingRope : public Component {
 public:
  GameObject* root() const { return root_.get(); }
  void SetRoot(GameObject* root);
  /// The back end: the object the rope ends at.
  GameObject* backEnd() const { return end_.get(); }
  void SetBackEnd(GameObject* end);

  /// World units.
  float width() const { return width_; }
  void SetWidth(float width) { width_ = width; }
  /// Layers whose colliders the rope bends around.
  LayerMask wrapLayers() const { return wrapLayers_; }
  void SetWrapLayers(LayerMask mask) { wrapLayers_ = mask; }

  /// Live pieces in order from the root (those destroyed this frame are left out).
  std::vector<RopePiece*> pieces() const;
  int pieceCount() const { return static_cast<int>(pieces().size()); }
  /// Root, every bend, then the end: world units.
  std::vector<Vec3> points() const;
  /// World units along the pieces.
  float totalLength() const;

  /// The band as last drawn, and its material colour.
  const MeshData& mesh() const { return mesh_; }
  Color color() const { return mesh_.color; }
  void SetColor(Color c) { mesh_.color = c; }

  /// Follows the end: wraps, unwraps and redraws. Runs every LateUpdate; callable after moving
  /// things by code.
  void Refresh();
  /// Throws the pieces away and starts again with one straight piece from the root to the end.
  void Rebuild();

  static void Reflect(Fields<WrappingRope>& f);

 protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  struct Corner {
    Vec2 point;  // where the rope bends, pushed off the obstacle
    Collider* collider;
    float angle;     // swept angle from the old stretch
    float distance;  // from the pivot
  };

  /// Makes the pieces consistent after some were destroyed from outside.
  void Resync();
  RopePiece* AddPiece(const RopeWrapPoint& shoulder, int turn);
  void Unwrap(Vec2 end, Vec2& sweepFrom);
  void Wrap(Vec2 from, Vec2 to);
  bool FindCorner(Vec2 pivot, Vec2 from, Vec2 to, Corner& best);
  bool Ignores(const Collider& c) const;
  void Draw();

  Ref<GameObject> root_;
  Ref<GameObject> end_;
  float width_ = 0.1f;  ///< world units
  LayerMask wrapLayers_ = kDefaultQueryMask;
  float wrapMargin_ = 0.02f;        ///< world units a bend stands off its corner
  float unwrapHysteresis_ = 0.02f;  ///< sine of the angle past straight before unwrapping

  std::vector<Ref<RopePiece>> pieces_;
  Vec2 lastEnd_;
  bool hasLastEnd_ = false;
  MeshData mesh_;
  ColliderOutline outline_;  // one collider's outline at a time, kept to save allocations
};

}  // namespace eng
