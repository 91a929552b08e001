#pragma once
// AudioSource: plays one clip of its own (Play, Stop, Pause) and any number of one-shots beside
// it (PlayOneShot), through the scene's AudioMixer. Volume changes apply at once, to the own
// clip and the one-shots alike; a fade is a tween of volume()/SetVolume.
//
// A source that is disabled, or whose object is deactivated, stops everything it plays; with
// playOnAwake it starts its clip again whenever it becomes active and enabled.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"

namespace eng {

class AudioMixer;

class AudioSource : public Component {
 public:
  /// Starts playOnAwake sources when they become active and enabled.
  bool playOnAwake = true;

  const Asset<AudioClip>& clip() const { return clip_; }
  /// Changing the clip stops the source's own clip (not its one-shots).
  void SetClip(Asset<AudioClip> clip);
  void SetClip(std::shared_ptr<AudioClip> clip);
  /// 0..1; values outside are clamped.
  float volume() const { return volume_; }
  void SetVolume(float volume);
  /// Whether Play loops the clip until stopped; applies from the next Play.
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }

  /// Plays the clip from its beginning (restarting it if it plays). Nothing without a clip,
  /// with an unusable clip, or while the source is not active and enabled.
  void Play();
  /// Stops the clip and every one-shot.
  void Stop();
  /// Holds the clip and one-shots where they are; UnPause goes on from there.
  void Pause();
  void UnPause();
  /// Plays clip once at volume() x volumeScale, overlapping whatever the source plays.
  void PlayOneShot(const Asset<AudioClip>& clip, float volumeScale = 1);
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);

  /// The clip or a one-shot is playing (paused ones are not).
  bool isPlaying() const;
  /// Seconds into the source's own clip (wrapped when looping); 0 when it is not playing.
  double time() const;

  static void Reflect(Fields<AudioSource>& f) {
    f.Add("clip", &AudioSource::clip_);
    f.Add("volume", &AudioSource::volume_);
    f.Add("loop", &AudioSource::loop_);
    f.Add("playOnAwake", &AudioSource::playOnAwake);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioMixer* mixer() const;

  Asset<AudioClip> clip_;
  float volume_ = 1;
  bool loop_ = false;
  int mainVoice_ = 0;  // the mixer's id of the own clip's voice, 0 for none
};

}  // namespace eng
