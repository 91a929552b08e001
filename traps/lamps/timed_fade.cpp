/*
 * Starts a tween and a separate delay side by side, so the callback runs while the fade is still
 * under way.
 */
#include "traps/lamps/timed_fade.h"

#include "core/delay/utility.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"

namespace traps {

void FadeAndSwitch(eng::Component& owner, float& alpha,
                   const std::vector<eng::Ref<eng::SpriteRenderer>>& sprites, bool on,
                   std::function<void()> then) {
  eng::Ref<eng::Component> self(&owner);
  float* value = &alpha;  // lives as long as owner, and the tween dies with owner
  // Starts from the opposite end even if an earlier fade stopped halfway, so switching on begins
  // at 0.
  alpha = on ? 0.0f : 1.0f;
  // A copy, because the tween outlives this call and SmokeLv18 passes a temporary list.
  std::vector<eng::Ref<eng::SpriteRenderer>> painted = sprites;
  eng::Tweens::Of(owner.scene())
      .To<float>(
          &owner, [value] { return *value; },
          [value, painted](float a) {
            *value = a;
            for (auto& s : painted) {
              if (s) s->color = eng::Color{1, 1, 1, a};
            }
          },
          on ? 1.0f : 0.0f, kFadeTime);
  Utility::Delay(
      [self, then] {
        if (self) then();
      },
      kSwitchLag);
}

}  // namespace traps
