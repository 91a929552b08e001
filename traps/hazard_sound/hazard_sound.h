#pragma once
// HazardSound: the noise a hazard's part makes as it shows (an alarm going off, spikes springing
// up, a laser switching on), played through the sound manager so that the player's sound switch
// holds. Put it on a part that starts hidden: it plays every time the part is shown, except in
// the level's hidden capture copy.

#include "engine/audio/audio_clip.h"
#include "engine/prefab/asset.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"

class HazardSound : public eng::Component {
 public:
  /// Set on the component: the sound ("sound/trap_alarm").
  eng::Asset<eng::AudioClip> clip;

  static void Reflect(eng::Fields<HazardSound>& f);

 protected:
  void OnEnable() override;
};
