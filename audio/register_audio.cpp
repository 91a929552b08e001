/*
 * Binds SoundManager and LevelSound to their content names, the same pair that
 * RegisterSoundManagerComponents binds.
 */
#include "audio/register_audio.h"

#include "audio/sound_manager/level_sound.h"
#include "audio/sound_manager/sound_manager.h"

void RegisterAudio(eng::ComponentRegistry& registry) {
  registry.Register<SoundManager>("SoundManager");
  registry.Register<LevelSound>("LevelSound");
}
