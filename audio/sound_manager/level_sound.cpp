/*
 * Plays a level's win and fail clips, each request first passing CanPlay, which ties them to the
 * shared sound setting held by SoundManager.
 */
#include "audio/sound_manager/level_sound.h"

#include "audio/sound_manager/sound_manager.h"
#include "engine/time/routines.h"
#include "engine/time/waits.h"

void LevelSound::Awake() {
  if (sfxWin2) audioSource2 = gameObject()->AddComponent<eng::AudioSource>();
}

bool LevelSound::CanPlay() const {
  // Without a live SoundManager the level stays silent, and audioSource is needed even when the
  // win sound goes to audioSource2.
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
    eng::StartRoutine(this, PlayWin2Later());
    return;
  }
  PlayOn(audioSource.get(), sfxWin);
}

eng::Routine LevelSound::PlayWin2Later() {
  co_await eng::WaitSeconds{kWin2Delay};
  PlayOn(audioSource2.get(), sfxWin2);
}

void LevelSound::PlayFailSound() {
  if (!CanPlay()) return;
  PlayOn(audioSource.get(), sfxFail);
}

void LevelSound::PlayFailSound2() {
  if (!CanPlay()) return;
  PlayOn(audioSource.get(), CheckSound3 ? sfxFail3 : sfxFail2);
}
