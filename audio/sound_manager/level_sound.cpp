/*
 * Plays a level's result sounds once CanPlay agrees; the sound setting is read from the live
 * SoundManager, so without one the level stays silent.
 */
#include "audio/sound_manager/level_sound.h"

#include "audio/sound_manager/sound_manager.h"
#include "core/delay/task_util.h"

void LevelSound::Awake() {
  if (sfxWin2) audioSource2 = gameObject()->AddComponent<eng::AudioSource>();
}

bool LevelSound::CanPlay() const {
  return SoundManager::instance && SoundManager::instance->soundEnable && audioSource;
}

void LevelSound::PlayOn(eng::AudioSource* source, const Clip& clip) {
  if (!source) return;
  source->SetClip(clip);
  source->Play();
}

void LevelSound::PlayWinSound() {
  if (!CanPlay()) return;
  if (sfxWin2) {
    // The setting is checked at the win and not again when the delay ends.
    TaskUtil::Delay(
        this, [this] { PlayOn(audioSource2.get(), sfxWin2); }, kWin2Delay);
    return;
  }
  PlayOn(audioSource.get(), sfxWin);
}

void LevelSound::PlayFailSound() {
  if (!CanPlay()) return;
  PlayOn(audioSource.get(), sfxFail);
}

void LevelSound::PlayFailSound2() {
  if (!CanPlay()) return;
  // CheckSound3 picks between two clips on the same source.
  PlayOn(audioSource.get(), CheckSound3 ? sfxFail3 : sfxFail2);
}
