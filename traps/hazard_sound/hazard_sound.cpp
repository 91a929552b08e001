/*
 * Each time its object is enabled, searches upwards for the level and plays the clip unless that
 * level is a capture copy; with no level found it still plays.
 */
#include "traps/hazard_sound/hazard_sound.h"

#include "audio/sound_manager/sound_manager.h"
#include "core/level/level_content.h"
#include "engine/scene/game_object.h"

void HazardSound::Reflect(eng::Fields<HazardSound>& f) {
  f.Add("clip", &HazardSound::clip);
}

void HazardSound::OnEnable() {
  LevelContent* level = gameObject()->GetComponentInParent<LevelContent>();
  if (level && level->isCaptureLevel) return;  // the copy behind the share picture stays quiet
  if (SoundManager::instance) SoundManager::instance->PlayAudioClip(clip);
}
