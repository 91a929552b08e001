#pragma once
// SoundManager: the music and the shared sound effects, through two audio sources: one for the
// background music and one for one-shot effects. The sound setting ("SoundKey") silences both.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/prefab/asset.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"

class SoundManager : public eng::Component {
 public:
  using Clip = eng::Asset<eng::AudioClip>;
  using ClipList = std::vector<Clip>;

  /// The first manager created; a later one destroys its own object at once.
  static inline SoundManager* instance = nullptr;

  /// Seconds the music takes to dip to silence at a level's end.
  static constexpr float kDipOutTime = 2.0f;
  /// Seconds from the dip's start to the start of the music's return.
  static constexpr float kDipReturnDelay = 4.0f;
  /// Seconds the music takes to come back after the dip.
  static constexpr float kDipInTime = 1.0f;

  /// Music tracks while a level is played.
  ClipList listMusicGamePlay;
  /// Music tracks of the home screen.
  ClipList listMusicMainMenu;
  /// Music tracks of the level list.
  ClipList listMusicSelectLevel;
  /// Voice lines when the win popup opens.
  ClipList listDialogWin;
  /// Voice lines when the lose popup opens.
  ClipList listDialogLose;
  /// Sounds of the arm pulling back with the grabbed target.
  ClipList listRollback;
  /// Plays all one-shot effects.
  eng::Ref<eng::AudioSource> audioSource;
  /// Plays the music.
  eng::Ref<eng::AudioSource> backgroundSound;
  Clip choiceLevel;
  Clip hintButton;
  Clip trueSound;
  Clip soundFail;
  Clip settingButton;
  Clip mainButton;
  Clip playButton;
  Clip slide;
  Clip touchFailer;
  Clip touchTrap;
  Clip nextPageLevel;
  /// Volume of effects (0..1) and the top volume of music fades; 1 from start on.
  float volSound = 1;
  /// The sound setting, read at creation from "SoundKey".
  bool soundEnable = true;

  /// Plays audio once on the effects source.
  void PlayAudioClip(const Clip& audio);
  /// Plays one clip of the list, chosen uniformly, once on the effects source.
  void PlayRandomAudioClip(const ClipList& listAudioClip);
  void PlayWin();
  void PlayLose();
  /// One clip of listRollback, never its last entry unless it is the only one.
  void PlayRollBack();
  /// The slide sound, only while the effects source is quiet.
  void PlaySlide();
  void PlayTrueSound();
  void PlayTouchTrap();
  void PlayNextPageLevel();
  void PlaySoundFail();
  void PlayTouchFailer();
  /// Dips the music around a level's end: silent from about 2 s to 4 s, back by 5 s. Runs
  /// whatever the sound setting.
  void PauseMusicSound();

  static void Reflect(eng::Fields<SoundManager>& f);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SetMusicVolume(float volume);

  float dipOutVolume_ = 1;
  float dipInVolume_ = 0;
};
