#pragma once
// MoveTrap: a hazard that shuttles between two points, pausing timeDelay seconds at each end.
// It may spin (the sense of the spin follows its heading), mirror its picture at each turn and
// show a signal light while it travels. The travelling part carries the collider the hand
// loses on; this component only moves it.

#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

class MoveTrap : public eng::Component {
 public:
  // Set on the component in the level template.
  /// The two ends of the route.
  eng::Ref<eng::Transform> pos1, pos2;
  /// Travel speed, units per second; also scales the spin.
  float speed = 0;
  /// Seconds before the first departure and at each end.
  float timeDelay = 0;
  /// The part that travels; the first child when empty.
  eng::Ref<eng::GameObject> trapMove;
  /// The part that spins; trapMove when empty.
  eng::Ref<eng::GameObject> trapRotate;
  /// Spin on.
  bool contacRotate = false;
  /// Travel on; false at run time while waiting at an end.
  bool contacMove = true;
  /// Mirror objectScale at each turn.
  bool contacScale = false;
  /// The picture to mirror; optional.
  eng::Ref<eng::GameObject> objectScale;
  /// Shown while the hazard travels; optional.
  eng::Ref<eng::GameObject> traffiLight;

  /// Distance to the target, world units, at which a leg ends.
  static constexpr float arriveDistance = 0.005f;
  /// Degrees of spin per second and per unit of speed.
  static constexpr float spinDegrees = 250;

  // Run state.
  /// The end currently headed for.
  eng::Ref<eng::Transform> target;
  /// +1 heading for pos2, -1 heading for pos1.
  int dir = 1;

  /// Turns back at the end of a leg: stops, mirrors, and sets off again after timeDelay.
  void Reverse();

  static void Reflect(eng::Fields<MoveTrap>& f);

 protected:
  void Start() override;
  void Update() override;
};
