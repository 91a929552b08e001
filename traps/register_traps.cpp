/*
 * Ties each trap component class to the name that level content uses for it, so that the registry
 * can find the class by that name. The calls do not depend on one another's results.
 */
#include "traps/register_traps.h"

#include "traps/arm_watcher/ins_outline.h"
#include "traps/arm_watcher/manager_light.h"
#include "traps/gadgets/boom_lv9.h"
#include "traps/gadgets/impact_play_audio.h"
#include "traps/gadgets/out_destroyer.h"
#include "traps/gadgets/rope_ignore_layer_resetter.h"
#include "traps/gadgets/sung_tuyet_lv17.h"
#include "traps/gadgets/tay_dam_lv10.h"
#include "traps/hazard_sound/hazard_sound.h"
#include "traps/lamps/lamp_on_off.h"
#include "traps/lamps/smoke_lv18.h"
#include "traps/moving/move_obj.h"
#include "traps/moving/move_trap.h"
#include "traps/moving/piranha_trap.h"
#include "traps/trap_effect/trap_game_effect.h"

void RegisterTraps(eng::ComponentRegistry& registry) {
  // The string is what content refers to, so it must stay as it is even if the C++ class is
  // renamed.
  registry.Register<TrapGameEffect>("TrapGameEffect");
  registry.Register<PiranhaTrap>("PiranhaTrap");
  registry.Register<MoveTrap>("MoveTrap");
  registry.Register<MoveObj>("MoveObj");
  registry.Register<HazardSound>("HazardSound");
  // The arm watcher, the gadgets of single levels, the lamps and the smoke.
  registry.Register<ManagerLight>("ManagerLight");
  registry.Register<InsOutline>("InsOutline");
  registry.Register<BoomLv9>("BoomLv9");
  // The class is spelled with a small first letter, and the registered name keeps that spelling.
  registry.Register<tayDamlv10>("tayDamlv10");
  registry.Register<SungTuyetlv17>("SungTuyetlv17");
  registry.Register<ImpactPlayAudio>("ImpactPlayAudio");
  registry.Register<OutDestroyer>("OutDestroyer");
  registry.Register<RopeIgnoreLayerResetter>("RopeIgnoreLayerResetter");
  registry.Register<LampOnOff>("LampOnOff");
  registry.Register<SmokeLv18>("SmokeLv18");
}
