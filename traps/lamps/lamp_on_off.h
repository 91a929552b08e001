#pragma once
// LampOnOff: lamps on a fixed beat. They start lit; every timeDelay seconds they fade out or in
// over 1 s, and 0.2 s into each fade the danger zone boxNvp follows them (live while lit). The
// zone is tagged for the hand, which loses when it touches it.

#include <vector>

#include "engine/physics/collider.h"
#include "engine/prefab/component_registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/time/routine.h"

class LampOnOff : public eng::Component {
 public:
  // Set on the component.
  /// The lamp sprites that fade.
  std::vector<eng::Ref<eng::SpriteRenderer>> DenBao;
  /// The danger zone, live only while the lamps are on.
  eng::Ref<eng::Collider> boxNvp;
  /// Seconds of each lit or dark phase before the next switch.
  float timeDelay = 3;

  /// Run state: the lamps are on.
  bool contac = true;

  /// The wait before the next switch, not started.
  eng::Routine ShowSuong();
  /// Switches the lamps on (model true) or off.
  void battat(bool model);

  static void Reflect(eng::Fields<LampOnOff>& f);

 protected:
  void Start() override;

 private:
  float alpha_ = 1;  // the lamps' fade, 0 dark to 1 lit
};
