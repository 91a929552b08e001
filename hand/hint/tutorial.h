#pragma once
// Tutorial: an animated finger that presses at the start of a path, drags along it and
// releases, over and over, while its object is active. Each activation starts from the press.

#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"

class Tutorial : public eng::Component {
 public:
  /// The demonstration path: point 0 is the press, the others are visited in order.
  std::vector<eng::Ref<eng::Transform>> posMove;
  /// The pointer's speed, units per second.
  float speednow = 1;
  /// The finger graphic, with the animations "click" and "release".
  eng::Ref<eng::SkeletonAnimation> animMe;
  /// Index of the next path point.
  int idmove = 0;
  /// The point the pointer moves to.
  eng::Ref<eng::Transform> target;
  /// The pointer is moving.
  bool move = false;

  static void Reflect(eng::Fields<Tutorial>& f);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  /// The press, the next point of the path, or the release.
  void NextStep();
  void ShowFinger(bool show);
  void PlaceAt(const eng::Ref<eng::Transform>& point);
};
