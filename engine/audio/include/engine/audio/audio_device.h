#pragma once
// AudioDevice: the narrow interface between the mixer and whatever makes the sound. The mixer
// keeps all state (what plays, since when, at what volume) on the scene's clock and only tells
// the device to start, stop, pause and re-level voices, so every device, the silent one
// included, reports exactly the same playback to the game.

#include <memory>

#include "engine/audio/audio_clip.h"

namespace eng {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  /// Starts voice `voice` (an id chosen by the mixer) playing clip from its beginning.
  virtual void Start(int voice, const AudioClip& clip, float volume, bool loop) = 0;
  /// Stops a voice; a voice that already ended or was never started is ignored.
  virtual void Stop(int voice) = 0;
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;
  /// volume 0..1.
  virtual void SetVolume(int voice, float volume) = 0;
};

/// Plays nothing: headless runs and tests.
class SilentAudioDevice final : public AudioDevice {
 public:
  void Start(int, const AudioClip&, float, bool) override {}
  void Stop(int) override {}
  void Pause(int) override {}
  void Resume(int) override {}
  void SetVolume(int, float) override {}
};

}  // namespace eng
