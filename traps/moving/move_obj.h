#pragma once
// MoveObj: an object that glides from pos1 to pos2, once or over and over. A glide that does not
// repeat freezes the listed skeleton animations when it arrives.

#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class MoveObj : public eng::Component {
 public:
  // Set on the component in the level template.
  /// Repeat the glide forever.
  bool loop = true;
  /// Start and end of the glide.
  eng::Ref<eng::Transform> pos1, pos2;
  /// Seconds of one glide.
  float duration = 0;
  /// Seconds after start before the first glide.
  float delay = 0;
  /// Frozen when a glide that does not repeat ends.
  std::vector<eng::Ref<eng::SkeletonGraphic>> listAnimStopWhenPassToTarget;

  /// Starts one glide from where the object is to pos2.
  void Move();
  /// Puts the object at pos1 at once.
  void ResetPos();

  static void Reflect(eng::Fields<MoveObj>& f);

 protected:
  void Start() override;
};
