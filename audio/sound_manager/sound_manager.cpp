/*
 * Plays the shared one-shot effects through a single audio source and keeps the sound setting. The
 * first instance to wake becomes the shared one, with soundEnable read from stored preferences.
 * The named play methods pick a clip or a list and end in PlayAudioClip, which drops the request
 * when sound is off or the source or clip is empty. List draws go through PlayRandomAudioClip,
 * except the rollback one, which has its own range.
 */
#include "audio/sound_manager/sound_manager.h"

#include "engine/core/random.h"
#include "engine/io/prefs.h"
#include "engine/scene/scene.h"

void SoundManager::Reflect(eng::Fields<SoundManager>& f) {
  f.Add("listMusicGamePlay", &SoundManager::listMusicGamePlay);
  f.Add("listMusicMainMenu", &SoundManager::listMusicMainMenu);
  f.Add("listMusicSelectLevel", &SoundManager::listMusicSelectLevel);
  f.Add("listDialogWin", &SoundManager::listDialogWin);
  f.Add("listDialogLose", &SoundManager::listDialogLose);
  f.Add("listRollback", &SoundManager::listRollback);
  f.Add("audioSource", &SoundManager::audioSource).Required();
  f.Add("backgroundSound", &SoundManager::backgroundSound).Required();
  f.Add("choiceLevel", &SoundManager::choiceLevel);
  f.Add("hintButton", &SoundManager::hintButton);
  f.Add("trueSound", &SoundManager::trueSound);
  f.Add("soundFail", &SoundManager::soundFail);
  f.Add("settingButton", &SoundManager::settingButton);
  f.Add("mainButton", &SoundManager::mainButton);
  f.Add("playButton", &SoundManager::playButton);
  f.Add("slide", &SoundManager::slide);
  f.Add("touchFailer", &SoundManager::touchFailer);
  f.Add("touchTrap", &SoundManager::touchTrap);
  f.Add("nextPageLevel", &SoundManager::nextPageLevel);
  f.Add("lockedLevel", &SoundManager::lockedLevel);
  f.Method("PlayWin", &SoundManager::PlayWin);
  f.Method("PlayLose", &SoundManager::PlayLose);
  f.Method("PlayTrueSound", &SoundManager::PlayTrueSound);
  f.Method("PlayTouchTrap", &SoundManager::PlayTouchTrap);
  f.Method("PlayNextPageLevel", &SoundManager::PlayNextPageLevel);
  f.Method("PlaySoundFail", &SoundManager::PlaySoundFail);
  f.Method("PlayTouchFailer", &SoundManager::PlayTouchFailer);
  f.Method("UpdateMusicBG", &SoundManager::UpdateMusicBG);
  f.Method("StopMusicSound", &SoundManager::StopMusicSound);
  f.Method("UpdateVolume", &SoundManager::UpdateVolume);
  f.Method("SoundBackground", &SoundManager::SoundBackground);
}

void SoundManager::Awake() {
  if (!instance) {
    instance = this;
  } else {
    // The first manager keeps playing; a later copy (a reloaded scene) removes itself.
    scene().Destroy(gameObject());
  }
  // A missing key counts as on through the default 1; a stored value other than 1 reads as off. A
  // duplicate manager reads it too, as Destroy does not end Awake.
  soundEnable = eng::Prefs::GetInt(SoundKey, 1) == 1;
}

void SoundManager::Start() {
  UpdateVolume();
}

void SoundManager::OnDestroy() {
  // A duplicate being destroyed must not clear the pointer, which still belongs to the first
  // manager.
  if (instance == this) instance = nullptr;
}

void SoundManager::SetSoundEnable(bool value) {
  soundEnable = value;
  eng::Prefs::SetInt(SoundKey, value ? 1 : 0);
}

void SoundManager::PlayAudioClip(const Clip& audio) {
  if (!soundEnable || !audioSource || !audio) return;
  audioSource->PlayOneShot(audio, volSound);
}

void SoundManager::PlayRandomAudioClip(const ClipList& listAudioClip) {
  // Leaving on an empty list keeps the draw from getting an empty range. The upper bound is
  // exclusive, so three clips give index 0, 1 or 2.
  if (!soundEnable || listAudioClip.empty()) return;
  PlayAudioClip(listAudioClip[eng::Random::Range(0, static_cast<int>(listAudioClip.size()))]);
}

void SoundManager::PlayWin() {
  PlayRandomAudioClip(listDialogWin);
}

void SoundManager::PlayLose() {
  PlayRandomAudioClip(listDialogLose);
}

void SoundManager::PlayRollBack() {
  if (!soundEnable || listRollback.empty()) return;
  // The last entry is left out of the draw, unless it is the only one.
  int count = static_cast<int>(listRollback.size());
  // With four entries the draw is Range(0, 3), giving 0 to 2; a single entry needs its own case,
  // since Range(0, 0) would hold no index.
  int index = count == 1 ? 0 : eng::Random::Range(0, count - 1);
  PlayAudioClip(listRollback[index]);
}

void SoundManager::PlaySlide() {
  // The effects share audioSource, so another one still playing also suppresses the slide.
  if (!soundEnable || !audioSource || audioSource->isPlaying()) return;
  PlayAudioClip(slide);
}

void SoundManager::PlayTrueSound() {
  PlayAudioClip(trueSound);
}

void SoundManager::PlayTouchTrap() {
  PlayAudioClip(touchTrap);
}

void SoundManager::PlayNextPageLevel() {
  PlayAudioClip(nextPageLevel);
}

void SoundManager::PlaySoundFail() {
  PlayAudioClip(soundFail);
}

void SoundManager::PlayTouchFailer() {
  PlayAudioClip(touchFailer);
}
