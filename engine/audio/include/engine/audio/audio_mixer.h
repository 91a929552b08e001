#pragma once
// AudioMixer: the scene's service that plays audio sources' voices on one device and keeps the
// play state for them. Time is the scene's unscaled clock (sound keeps playing when game time
// is slowed or frozen, as it does on a phone): a clip plays for its length from the moment it
// is started, a looping one until it is stopped. Voices that reached their end are retired at
// the start of each frame, with a Finished entry in the play log at the exact time they ended.

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/play_log.h"
#include "engine/scene/scene.h"

namespace eng {

class AudioSource;

class AudioMixer : public SceneService {
 public:
  using DeviceFactory = std::function<std::unique_ptr<AudioDevice>()>;

  explicit AudioMixer(Scene& scene);
  ~AudioMixer() override;

  /// How mixers created from now on get their device. Without one they are silent; the desktop
  /// game installs the SDL2_mixer device at start (UseSdlAudio).
  static void SetDeviceFactory(DeviceFactory factory);

  /// From now on this scene's voices keep their state but reach no device: a scene run out of
  /// sight (a level a search plays) is not heard.
  void Silence();

  /// Seconds on the clock voices play by.
  double now() const;
  const std::vector<PlayEvent>& log() const { return log_; }
  void ClearLog() { log_.clear(); }
  /// Voices started and not yet ended (paused ones included).
  size_t voiceCount() const { return voices_.size(); }

 private:
  friend class AudioSource;

  struct Voice {
    int id = 0;
    Ref<AudioSource> source;
    std::string sourcePath;
    std::shared_ptr<AudioClip> clip;
    double start = 0;            // clock time the clip's position 0 maps to
    double pausedPosition = -1;  // position held while paused; negative while running
    float volumeScale = 1;       // of a one-shot, times the source's volume
    bool loop = false;
    bool oneShot = false;
    double position(double now) const { return pausedPosition >= 0 ? pausedPosition : now - start; }
    bool ended(double now) const { return !loop && position(now) >= clip->length(); }
  };

  int Start(AudioSource& source, std::shared_ptr<AudioClip> clip, bool loop, bool oneShot,
            float volumeScale);
  /// Ends voices of source that are still on: just the main one (id) or all of them (id 0).
  void Stop(const AudioSource& source, int id = 0);
  void SetPaused(const AudioSource& source, bool paused);
  void Relevel(const AudioSource& source);
  bool IsPlaying(const AudioSource& source) const;
  /// Position of a voice in seconds, looping ones wrapped; 0 for a voice that ended.
  double Position(int id) const;

  void RetireEnded();
  void Record(PlayEventKind kind, const Voice& v, double time);
  float VolumeOf(const Voice& v) const;

  Scene& scene_;
  std::unique_ptr<AudioDevice> device_;
  std::vector<Voice> voices_;
  std::vector<PlayEvent> log_;
  int nextVoice_ = 1;
  int systemId_ = 0;
};

}  // namespace eng
