/*
 * Fills the caller's registry with just the two sound components, making the same calls as
 * RegisterAudio.
 */
#include "audio/sound_manager/register_sound_manager.h"

#include "audio/sound_manager/level_sound.h"
#include "audio/sound_manager/sound_manager.h"

void RegisterSoundManagerComponents(eng::ComponentRegistry& registry) {
  registry.Register<SoundManager>("SoundManager");
  registry.Register<LevelSound>("LevelSound");
}
