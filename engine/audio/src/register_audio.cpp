#include "engine/audio/register_audio.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"

namespace eng {

void RegisterAudioComponents(ComponentRegistry& registry) {
  registry.Register<AudioSource>("AudioSource");
  // A broken sound is refused here so that the field's line names who refers to it; the field
  // then holds a silent clip.
  AssetLoaders::Register<AudioClip>(
      [](const std::string& path, std::string& error) -> std::shared_ptr<AudioClip> {
        std::shared_ptr<AudioClip> clip = LoadAudioClip(path, error);
        return clip->usable ? clip : nullptr;
      });
  AssetLoaders::RegisterPlaceholder<AudioClip>([](const std::string& path) {
    auto silent = std::make_shared<AudioClip>();
    silent->path = path;
    return silent;
  });
}

}  // namespace eng
