#pragma once
// The fade the lamps and the smoke share: their sprites go white, from clear to opaque when they
// switch on and back when they switch off, over one second; the level changes with them
// kSwitchLag seconds into the fade.

#include <functional>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"

namespace traps {

/// Seconds a fade takes.
constexpr float kFadeTime = 1.0f;
/// Seconds into a fade at which the level's colliders and objects follow it.
constexpr float kSwitchLag = 0.2f;

/// Tweens alpha (owned by owner) to 1 when on, to 0 otherwise, painting every sprite white
/// with it; then, kSwitchLag seconds later and tied to no object, runs then if owner is still
/// there.
void FadeAndSwitch(eng::Component& owner, float& alpha,
                   const std::vector<eng::Ref<eng::SpriteRenderer>>& sprites, bool on,
                   std::function<void()> then);

}  // namespace traps
