#include "traps/register_traps.h"

#include "traps/hazard_sound/hazard_sound.h"
#include "traps/moving/move_obj.h"
#include "traps/moving/move_trap.h"
#include "traps/moving/piranha_trap.h"
#include "traps/trap_effect/trap_game_effect.h"

void RegisterTraps(eng::ComponentRegistry& registry) {
  registry.Register<TrapGameEffect>("TrapGameEffect");
  registry.Register<PiranhaTrap>("PiranhaTrap");
  registry.Register<MoveTrap>("MoveTrap");
  registry.Register<MoveObj>("MoveObj");
  registry.Register<HazardSound>("HazardSound");
}
