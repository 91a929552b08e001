/*
 * Each time its object is enabled, plays one sound through the shared sound manager, chosen by id,
 * and stays silent when there is no manager.
 */
#include "traps/gadgets/impact_play_audio.h"

#include "audio/sound_manager/sound_manager.h"

void ImpactPlayAudio::Reflect(eng::Fields<ImpactPlayAudio>& f) {
  f.Add("soundPlay", &ImpactPlayAudio::soundPlay);
  f.Add("id", &ImpactPlayAudio::id);
}

void ImpactPlayAudio::OnEnable() {
  SoundManager* sounds = SoundManager::instance;
  if (!sounds) return;
  if (id != 0) {
    sounds->PlayAudioClip(soundPlay);
  } else {
    sounds->PlayTouchTrap();
  }
}
