#pragma once
// LevelSound: a level's own win and fail sounds, on its own audio source, silent when the
// sound setting is off.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/prefab/asset.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/live_instances.h"
#include "engine/time/routine.h"

class LevelSound : public eng::Component, public eng::LiveInstances<LevelSound> {
 public:
  using Clip = eng::Asset<eng::AudioClip>;

  /// Seconds from the win to the alternative win sound.
  static constexpr float kWin2Delay = 0.3f;

  /// The level's own source; without it the level plays no own sounds.
  eng::Ref<eng::AudioSource> audioSource;
  /// The win sound.
  Clip sfxWin;
  /// An alternative win sound, played 0.3 s after the win on a second source; may be empty.
  Clip sfxWin2;
  /// The ordinary fail sound.
  Clip sfxFail;
  /// Fail sounds when the hand was caught by a "Player2" part.
  Clip sfxFail2;
  Clip sfxFail3;
  /// Chooses sfxFail3 instead of sfxFail2.
  bool CheckSound3 = false;
  /// Added at creation, only when sfxWin2 is set.
  eng::Ref<eng::AudioSource> audioSource2;

  void PlayWinSound();
  void PlayFailSound();
  void PlayFailSound2();

  static void Reflect(eng::Fields<LevelSound>& f) {
    f.Add("audioSource", &LevelSound::audioSource).Required();
    f.Add("sfxWin", &LevelSound::sfxWin);
    f.Add("sfxWin2", &LevelSound::sfxWin2);
    f.Add("sfxFail", &LevelSound::sfxFail);
    f.Add("sfxFail2", &LevelSound::sfxFail2);
    f.Add("sfxFail3", &LevelSound::sfxFail3);
    f.Add("CheckSound3", &LevelSound::CheckSound3);
  }

 protected:
  void Awake() override;

 private:
  bool CanPlay() const;
  void PlayOn(eng::AudioSource* source, const Clip& clip);
  /// The alternative win sound on the second source, kWin2Delay seconds from now; the wait
  /// belongs to this component (it ends with it).
  eng::Routine PlayWin2Later();
};
