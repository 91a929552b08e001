#pragma once
// Makes the audio components and the clip loader known to content.

#include "engine/prefab/component_registry.h"

namespace eng {

/// Registers AudioSource and the loader of Asset<AudioClip> fields ("sound/click").
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace eng
