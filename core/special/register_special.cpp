/*
 * Ties the special-level controller class to the name content uses.
 */
#include "core/special/register_special.h"

#include "core/special/special_game_controller.h"

void RegisterSpecialComponents(eng::ComponentRegistry& registry) {
  registry.Register<SpecialGameController>("SpecialGameController");
}
