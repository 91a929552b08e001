#pragma once
// SoundManager: the music and the shared sound effects, through two audio sources: one for the
// background music and one for one-shot effects. The sound setting ("SoundKey") silences both.
// Music switches between tracks with a fade routine; at most one fade runs at a time, and a new
// switch or stop drops the running one wherever it is, pending track change included.

#include <functional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/prefab/asset.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"
#include "engine/time/routine.h"
#include "engine/time/routines.h"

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
  /// Seconds of a track switch or a stop: half fading out, half fading back in.
  static constexpr float kSwitchFadeTime = 2.0f;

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
  /// A locked level of the list tapped.
  Clip lockedLevel;
  /// Volume of effects (0..1) and the top volume of music fades; 1 from start on.
  float volSound = 1;
  /// The stored sound setting: 1 on, 0 off; absent, on. The sound manager keeps this key
  /// itself (the game's other keys are core/settings/section_settings.h), as audio sits below
  /// core.
  static constexpr const char* SoundKey = "SoundKey";
  /// The sound setting, read at creation from SoundKey.
  bool soundEnable = true;
  /// The music fade in progress; empty or finished when none runs.
  eng::RoutineHandle coFadeBackgroundSound;

  bool SoundEnable() const { return soundEnable; }
  /// Sets the sound setting and stores it under "SoundKey". Leaves the music as it is: the
  /// caller follows with UpdateMusicBG().
  void SetSoundEnable(bool value);

  /// A main-menu track when sound is on; otherwise stops the music.
  void UpdateMusicBG();
  /// Switches the music to a random track of listBg: at once when the music source is empty,
  /// otherwise through a switch fade. isFade is accepted and has no effect. Nothing while sound
  /// is off.
  void PlayBackgroundSound(const ClipList& listBg, bool isFade);
  /// Fades the music out, leaves the music source stopped and empty, and brings its volume back
  /// up on the silent source. Runs whatever the sound setting.
  void StopMusicSound();
  /// A fade, not started: the volume of faded goes from volSound to 0 over half of
  /// duration (seconds), callback runs at the silent moment, and the volume climbs back over
  /// the other half, ending at 1. Advances once per frame by the frame's game time.
  eng::Routine IEFadeInSound(eng::Ref<eng::AudioSource> faded, float duration,
                             std::function<void()> callback);
  /// A routine, not started, that plays audio once after timeDelay seconds of game time.
  eng::Routine PlaySoundDelay(float timeDelay, Clip audio);
  /// volSound and the music volume back to 1.
  void UpdateVolume();
  /// The music volume to volSound.
  void SoundBackground();
  /// The music keeps playing at its volume under a full-screen ad: these two leave it alone.
  void MuteMusicWhenAdsOpen();
  void PlayMusicWhenAdsClose();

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
  /// Stops the fade in progress and starts one over the music source with callback.
  void RestartMusicFade(std::function<void()> callback);

  float dipOutVolume_ = 1;
  float dipInVolume_ = 0;
};
