/*
 * Registers the five hand component types directly, without calling the per-folder registration
 * functions. The strings must match the names stored in content.
 */
#include "hand/register_hand.h"

#include "hand/drag_hand/drag_hand.h"
#include "hand/hint/hand_hint.h"
#include "hand/hint/tutorial.h"
#include "hand/rope_dj/rope_dj.h"
#include "hand/target_effect/target_effect.h"

void RegisterHand(eng::ComponentRegistry& registry) {
  registry.Register<DragHand>("DragHand");
  registry.Register<handHint>("handHint");
  registry.Register<Tutorial>("Tutorial");
  registry.Register<RopeDJ>("RopeDJ");
  registry.Register<TargetEffect>("TargetEffect");
}
