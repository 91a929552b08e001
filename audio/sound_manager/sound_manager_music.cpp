// The music side of SoundManager: track switches and stops through the fade routine, volume
// resets, and the dip around a level's end.

#include "audio/sound_manager/sound_manager.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"

namespace {

const SoundManager::Clip& RandomClip(const SoundManager::ClipList& list) {
  return list[eng::Random::Range(0, static_cast<int>(list.size()))];
}

}  // namespace

void SoundManager::SetMusicVolume(float volume) {
  if (backgroundSound) backgroundSound->SetVolume(volume);
}

void SoundManager::UpdateMusicBG() {
  if (soundEnable) {
    PlayBackgroundSound(listMusicMainMenu, false);
  } else {
    StopMusicSound();
  }
}

void SoundManager::PlayBackgroundSound(const ClipList& listBg, bool /*isFade*/) {
  // An empty list has no track to pick; the music is left as it is.
  if (!soundEnable || !backgroundSound || listBg.empty()) return;
  if (!backgroundSound->clip()) {
    backgroundSound->SetClip(RandomClip(listBg));
    backgroundSound->Play();
    return;
  }
  // The track is picked at the silent moment, not now; the same one may come again and then
  // starts over from its beginning.
  eng::Ref<eng::AudioSource> music = backgroundSound;
  RestartMusicFade([music, listBg] {
    eng::AudioSource* source = music.get();
    if (!source) return;
    source->SetClip(RandomClip(listBg));
    source->Play();
  });
}

void SoundManager::StopMusicSound() {
  eng::Ref<eng::AudioSource> music = backgroundSound;
  RestartMusicFade([music] {
    eng::AudioSource* source = music.get();
    if (!source) return;
    source->Stop();
    source->SetClip(Clip{});
  });
}

void SoundManager::RestartMusicFade(std::function<void()> callback) {
  eng::StopRoutine(coFadeBackgroundSound);
  coFadeBackgroundSound =
      eng::StartRoutine(this, IEFadeInSound(backgroundSound, kSwitchFadeTime, std::move(callback)));
}

// Each write goes through the reference: the source may be gone by the next frame.
static void SetVolumeIfAlive(const eng::Ref<eng::AudioSource>& faded, float volume) {
  if (eng::AudioSource* source = faded.get()) source->SetVolume(volume);
}

eng::Routine SoundManager::IEFadeInSound(eng::Ref<eng::AudioSource> faded, float duration,
                                         std::function<void()> callback) {
  float half = duration * 0.5f;
  float t = 0;
  while (t < half) {
    t += scene().clock().deltaTime;
    SetVolumeIfAlive(faded, eng::Lerp(volSound, 0, eng::Clamp01(t / half)));
    co_await eng::NextFrame{};
  }
  SetVolumeIfAlive(faded, 0);
  if (callback) callback();
  t = 0;
  while (t < half) {
    t += scene().clock().deltaTime;
    SetVolumeIfAlive(faded, eng::Lerp(0, volSound, eng::Clamp01(t / half)));
    co_await eng::NextFrame{};
  }
  SetVolumeIfAlive(faded, 1);
}

eng::Routine SoundManager::PlaySoundDelay(float timeDelay, Clip audio) {
  co_await eng::WaitSeconds{timeDelay};
  PlayAudioClip(audio);
}

void SoundManager::UpdateVolume() {
  volSound = 1;
  SetMusicVolume(1);
}

void SoundManager::SoundBackground() {
  SetMusicVolume(volSound);
}

void SoundManager::MuteMusicWhenAdsOpen() {}

void SoundManager::PlayMusicWhenAdsClose() {}

void SoundManager::PauseMusicSound() {
  // A dip, not a pause: the track keeps playing. Neither tween is kept, so a later dip runs
  // beside an earlier one.
  eng::Tweens& tweens = eng::Tweens::Of(scene());
  dipOutVolume_ = 1;
  tweens.To<float>(
      this, [this] { return dipOutVolume_; },
      [this](float v) {
        dipOutVolume_ = v;
        SetMusicVolume(v);
      },
      0.0f, kDipOutTime);
  eng::Ref<SoundManager> self = this;
  // A timer tied to no object (the dip comes back even if the manager went meanwhile, which the
  // return checks), on the tween clock like the dip itself.
  tweens
      .To<float>(
          nullptr, [] { return 0.0f; }, [](float) {}, 1.0f, kDipReturnDelay)
      .OnComplete([self] {
        SoundManager* manager = self.get();
        if (!manager) return;
        manager->dipInVolume_ = 0;
        eng::Tweens::Of(manager->scene())
            .To<float>(
                manager, [manager] { return manager->dipInVolume_; },
                [manager](float v) {
                  manager->dipInVolume_ = v;
                  manager->SetMusicVolume(v);
                },
                1.0f, kDipInTime);
      });
}
