#include "engine/audio/register_audio.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"

namespace eng {

void RegisterAudioComponents(ComponentRegistry& registry) {
  registry.Register<AudioSource>("AudioSource");
  // Never fails: a missing sound is reported once and loads as a silent clip.
  AssetLoaders::Register<AudioClip>(
      [](const std::string& path, std::string&) { return LoadAudioClip(path); });
}

}  // namespace eng
