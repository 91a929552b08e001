#pragma once
// ImpactPlayAudio: an effect object that sounds every time it is shown: its own clip, or the
// shared trap-touch sound when id is 0. The sound setting applies as to every effect.

#include "engine/audio/audio_clip.h"
#include "engine/prefab/asset.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"

class ImpactPlayAudio : public eng::Component {
 public:
  /// Set on the component: played when id is not 0.
  eng::Asset<eng::AudioClip> soundPlay;
  /// Set on the component: 0 plays the shared trap-touch sound, any other value soundPlay.
  int id = 0;

  static void Reflect(eng::Fields<ImpactPlayAudio>& f);

 protected:
  void OnEnable() override;
};
