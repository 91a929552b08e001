#pragma once
// RopeDJ: a rope that ties a hanging body (connectedObject) to the object carrying it, drawn as
// a polyline, and wraps round obstacles with hooks: static bodies, each tied to the next hook
// (or, for the last, to the body) by a distance joint. One wrap or unwrap per physics step.

#include <vector>

#include "engine/physics/joints.h"
#include "engine/physics/layers.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigid_body.h"
#include "engine/prefab/component_registry.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/component.h"

class RopeDJ : public eng::Component {
 public:
  /// A hook of the rope.
  struct Joint {
    eng::Ref<eng::DistanceJoint> dj;  ///< on the hook's object, to the next hook or the body
    eng::Ref<eng::FixedJoint> fj;     ///< to the next hook, only while a later hook exists
  };

  eng::Ref<eng::RigidBody> connectedObject;               ///< the free body at the rope's end
  eng::LayerMask collisionMask = eng::kDefaultQueryMask;  ///< layers the rope wraps around
  float collisionTolerance = 1;  ///< world units kept clear at both ends of every test
  float thickness = 0;           ///< world units, rope radius for the tests; 0 or less: a ray
  std::vector<Joint> joints;     ///< first = the rope's own anchor, last = the body's hook
  eng::Ref<eng::LineRenderer> lineRenderer;  ///< the drawn rope, on the same object

  static void Reflect(eng::Fields<RopeDJ>& f);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  eng::RigidBody* CreateHook(eng::Vec2 at);
  void FixedUpdate();
  std::vector<eng::RaycastHit> HitTest(eng::Vec2 start, eng::Vec2 end);
  eng::Vec2 HookPosition(eng::Vec2 start, eng::RigidBody& free, bool& found);
  bool IsOnConnectedObject(const eng::RaycastHit& hit) const;
  void Draw();

  int stepCallback_ = 0;
};
