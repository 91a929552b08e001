#pragma once
// SmokeLv18: smoke on a beat. After timeOffStart seconds, and every duration seconds after that,
// the smoke fades in or out over 1 s, and 0.2 s into the fade the level changes phase: which
// colliders are live and which objects show. Phase A comes with the smoke on (with the smoke
// off when DaoChieu is set); reverse makes listBoxNvp live exactly when boxNvp is not.

#include <vector>

#include "engine/physics/collider.h"
#include "engine/prefab/component_registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/time/routine.h"

class SmokeLv18 : public eng::Component {
 public:
  // Set on the component.
  /// The smoke sprite that fades.
  eng::Ref<eng::SpriteRenderer> DenBao;
  /// Main collider switched by the phase: off in phase A, live in phase B; may be empty.
  eng::Ref<eng::Collider> boxNvp;
  /// Further colliders switched by the phase, inverted by reverse.
  std::vector<eng::Ref<eng::Collider>> listBoxNvp;
  /// Shown in phase A, hidden in phase B.
  std::vector<eng::Ref<eng::GameObject>> objShows;
  /// Hidden in phase A, shown in phase B.
  std::vector<eng::Ref<eng::GameObject>> objHides;
  /// The smoke is on.
  bool contac = false;
  /// listBoxNvp is live exactly when boxNvp is off.
  bool reverse = false;
  /// Seconds of each phase after the first switch.
  float duration = 3;
  /// Seconds from the start to the first switch.
  float timeOffStart = 4;
  /// The smoke coming on gives phase B instead of phase A.
  bool DaoChieu = false;

  /// Waits time seconds, then flips the smoke; not started.
  eng::Routine ShowSuong(float time);
  /// Switches the smoke on (model true) or off.
  void battat(bool model);

  static void Reflect(eng::Fields<SmokeLv18>& f);

 protected:
  void Start() override;

 private:
  void EnterPhase(bool phaseA);

  float alpha_ = 0;  // the smoke's fade, 0 clear to 1 thick
};
