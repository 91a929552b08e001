#pragma once
// Tutorial: an animated finger that presses at the start of a path, drags along it and
// releases, over and over, while its object is active. Each activation starts from the press.
// It demonstrates only in the level being played and only while that level is undecided: in
// the capture copy (the share picture) and in a won or lost level (the popup's picture) it
// stays hidden. While the player's finger is on the screen it waits hidden, and starts again
// from the press when the finger lifts.

#include <vector>

#include "core/level/level_content.h"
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
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  /// Hides the finger and drops the pending steps of the cycle.
  void StopCycle();
  /// From the press again, after the first delay.
  void StartCycle();
  /// The press, the next point of the path, or the release.
  void NextStep();
  void ShowFinger(bool show);
  void PlaceAt(const eng::Ref<eng::Transform>& point);

  eng::Ref<LevelContent> level_;
  /// Stopped for the player's finger; starts again when it lifts.
  bool waitingForTheFinger_ = false;
};
