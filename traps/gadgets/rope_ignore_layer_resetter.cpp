/*
 * Puts its own object on the ignore-raycast layer once, at its start.
 */
#include "traps/gadgets/rope_ignore_layer_resetter.h"

#include "engine/physics/layers.h"
#include "engine/scene/game_object.h"

void RopeIgnoreLayerResetter::Start() {
  gameObject()->SetLayer(eng::kIgnoreRaycastLayer);
}
