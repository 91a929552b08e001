/*
 * Keeps the list of voices for one scene and asks each voice, by the scene's unscaled clock,
 * whether it has ended; the device is only told what to do and never asked. Start adds a voice,
 * while Stop and RetireEnded take voices out, and these steps write the play log. Pausing and
 * volume changes work on voices in place. Sources are matched by address, single voices by id.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"

namespace eng {
namespace {

// One factory shared by all mixers. Being a local static, it is constructed on first use, whatever
// the order of static initialisation.
AudioMixer::DeviceFactory& Factory() {
  static AudioMixer::DeviceFactory factory;
  return factory;
}

}  // namespace

void AudioMixer::SetDeviceFactory(DeviceFactory factory) {
  Factory() = std::move(factory);
}

AudioMixer::AudioMixer(Scene& scene) : scene_(scene) {
  // The factory may be unset or return null. Both cases end in the silent device, so the other
  // methods use device_ without a check.
  if (Factory()) device_ = Factory()();
  if (!device_) device_ = std::make_unique<SilentAudioDevice>();
  // First in the frame, right after the clock moved: what ended by now is over before any
  // component asks.
  systemId_ = scene_.AddSystem(FramePhase::Input, [this] { RetireEnded(); });
}

void AudioMixer::Silence() {
  // The voices stay in the list, so they still run on the clock and reach the log; only the sound
  // goes.
  for (auto& v : voices_) device_->Stop(v.id);
  device_ = std::make_unique<SilentAudioDevice>();
}

AudioMixer::~AudioMixer() {
  // The system's lambda holds this, so it must be gone before the mixer is.
  scene_.RemoveSystem(systemId_);
  for (auto& v : voices_) device_->Stop(v.id);
}

double AudioMixer::now() const {
  return scene_.clock().unscaledTime;
}

int AudioMixer::Start(AudioSource& source, std::shared_ptr<AudioClip> clip, bool loop, bool oneShot,
                      float volumeScale) {
  Voice v;
  v.id = nextVoice_++;
  v.source = &source;
  v.sourcePath = source.gameObject()->path();
  v.clip = std::move(clip);
  v.start = now();
  v.volumeScale = volumeScale;
  // A one-shot never loops, whatever the caller passes.
  v.loop = loop && !oneShot;
  v.oneShot = oneShot;
  Record(PlayEventKind::Started, v, v.start);
  device_->Start(v.id, *v.clip, VolumeOf(v), v.loop);
  voices_.push_back(std::move(v));
  // v has been moved from, so the id is read from the stored voice.
  return voices_.back().id;
}

void AudioMixer::Stop(const AudioSource& source, int id) {
  // Voices that have already ended go first; otherwise they would be logged as Stopped now instead
  // of Finished at their own end.
  RetireEnded();
  const double t = now();
  auto stops = [&](const Voice& v) {
    // Id 0 selects every voice of the source, one-shots included.
    if (v.source.get() != &source || (id != 0 && v.id != id)) return false;
    Record(PlayEventKind::Stopped, v, t);
    device_->Stop(v.id);
    return true;
  };
  // remove_if applies the predicate exactly once per voice, so its log entry and device call
  // happen once each.
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), stops), voices_.end());
}

void AudioMixer::SetPaused(const AudioSource& source, bool paused) {
  RetireEnded();
  const double t = now();
  for (auto& v : voices_) {
    // A negative pausedPosition means running. Voices already in the wanted state are skipped, so
    // a second Pause keeps the first held position.
    if (v.source.get() != &source || (v.pausedPosition >= 0) == paused) continue;
    if (paused) {
      v.pausedPosition = v.position(t);
      device_->Pause(v.id);
    } else {
      // Moves the start so the gap does not count: a voice held at 2 s and resumed at 20 gets
      // start 18.
      v.start = t - v.pausedPosition;
      v.pausedPosition = -1;
      device_->Resume(v.id);
    }
  }
}

void AudioMixer::Relevel(const AudioSource& source) {
  for (auto& v : voices_) {
    if (v.source.get() == &source) device_->SetVolume(v.id, VolumeOf(v));
  }
}

bool AudioMixer::IsPlaying(const AudioSource& source) const {
  const double t = now();
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) {
    // An ended voice may still be in the list until the next RetireEnded, so it is ruled out here.
    return v.source.get() == &source && v.pausedPosition < 0 && !v.ended(t);
  });
}

double AudioMixer::Position(int id) const {
  const double t = now();
  for (auto& v : voices_) {
    if (v.id != id) continue;
    if (v.ended(t)) return 0;
    const double p = v.position(t);
    // A 3 s loop at position 7 reports 1. The length test keeps fmod from dividing by zero.
    return v.loop && v.clip->length() > 0 ? std::fmod(p, v.clip->length()) : p;
  }
  return 0;
}

void AudioMixer::RetireEnded() {
  const double t = now();
  auto retires = [&](const Voice& v) {
    if (!v.source) {
      // Its source went away without stopping it (the scene is being torn down).
      device_->Stop(v.id);
      return true;
    }
    if (!v.ended(t)) return false;
    // Logged with the exact end rather than the frame's time: start 10 and length 1.5 give 11.5,
    // even if the frame comes later.
    Record(PlayEventKind::Finished, v, v.start + v.clip->length());
    device_->Stop(v.id);
    return true;
  };
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), retires), voices_.end());
}

void AudioMixer::Record(PlayEventKind kind, const Voice& v, double time) {
  log_.push_back(PlayEvent{time, kind, v.clip->path, v.sourcePath, v.oneShot});
}

float AudioMixer::VolumeOf(const Voice& v) const {
  // A voice whose source is gone gets volume 0. The product is clamped, so 0.5 x 3 plays at 1.
  const AudioSource* s = v.source.get();
  const float volume = (s ? s->volume() : 0) * v.volumeScale;
  return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace eng
