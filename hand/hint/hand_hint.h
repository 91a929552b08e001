#pragma once
// handHint: the hint path, a thin line from the target back to the shoulder. A recorded path is
// kept as the hint object's children, one per point; in recording mode the hand hands over its
// pull-back line (AddLine) and the path is made from it.

#include "engine/core/math.h"
#include "engine/prefab/component_registry.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/component.h"

class handHint : public eng::Component {
 public:
  /// true: the path is recorded and drawn from the child points; false: recording mode.
  bool CheckHint = false;
  /// The target, whose position starts a recorded path.
  eng::Ref<eng::Transform> PosTarGet;
  /// The line on the hint object.
  eng::Ref<eng::LineRenderer> lineme;
  /// The target's position at start, world units (recording mode).
  eng::Vec3 PosTarGetSave;

  /// Records pos (the hand's pull-back line, shoulder first) as the hint path, target first.
  void AddLine(const eng::LineRenderer& pos);

  static void Reflect(eng::Fields<handHint>& f);

 protected:
  void Start() override;

 private:
  eng::LineRenderer* Line();
};
