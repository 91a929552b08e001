/*
 * Turns a component's calls and enable events into mixer calls. The source keeps its settings and
 * the id of its own clip's voice; the voices themselves live in the mixer. Starting a sound needs
 * the mixer, whereas stopping, pausing, volume changes and queries look it up and do without when
 * none is found.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_mixer.h"
#include "engine/scene/scene.h"

namespace eng {

AudioMixer* AudioSource::mixer() const {
  return &scene().Service<AudioMixer>();
}

void AudioSource::SetClip(Asset<AudioClip> clip) {
  // Clip objects are compared, so setting the same one again leaves it playing.
  if (clip.value != clip_.value && mainVoice_ != 0) {
    mixer()->Stop(*this, mainVoice_);
    mainVoice_ = 0;
  }
  clip_ = std::move(clip);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  Asset<AudioClip> asset;
  if (clip) asset.path = clip->path;
  asset.value = std::move(clip);
  SetClip(std::move(asset));
}

void AudioSource::SetVolume(float volume) {
  // Stored before Relevel, because the mixer reads the level back through volume().
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (auto* m = scene().FindService<AudioMixer>()) m->Relevel(*this);
}

void AudioSource::Play() {
  // The old voice stops before the checks below, so Play without a usable clip still ends what was
  // playing. If that voice has already finished, Stop matches nothing.
  if (mainVoice_ != 0) {
    mixer()->Stop(*this, mainVoice_);
    mainVoice_ = 0;
  }
  if (!clip_ || !clip_->usable || !isActiveAndEnabled()) return;
  mainVoice_ = mixer()->Start(*this, clip_.value, loop_, false, 1);
}

void AudioSource::Stop() {
  // Passing no id to the mixer takes the one-shots too, so the own voice's id is dropped with
  // them.
  mainVoice_ = 0;
  if (auto* m = scene().FindService<AudioMixer>()) m->Stop(*this);
}

void AudioSource::Pause() {
  if (auto* m = scene().FindService<AudioMixer>()) m->SetPaused(*this, true);
}

void AudioSource::UnPause() {
  if (auto* m = scene().FindService<AudioMixer>()) m->SetPaused(*this, false);
}

void AudioSource::PlayOneShot(const Asset<AudioClip>& clip, float volumeScale) {
  PlayOneShot(clip.value, volumeScale);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip || !clip->usable || !isActiveAndEnabled()) return;
  // The returned id is not kept: a one-shot can only be reached through calls that cover the whole
  // source.
  mixer()->Start(*this, std::move(clip), false, true, volumeScale);
}

bool AudioSource::isPlaying() const {
  auto* m = scene().FindService<AudioMixer>();
  return m && m->IsPlaying(*this);
}

double AudioSource::time() const {
  auto* m = scene().FindService<AudioMixer>();
  // mainVoice_ keeps its id after the clip ends by itself; Position then returns 0.
  return m && mainVoice_ != 0 ? m->Position(mainVoice_) : 0;
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  // Harmless after OnDisable has already stopped everything, since no voice is left to match.
  Stop();
}

}  // namespace eng
