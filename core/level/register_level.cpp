/*
 * Ties each level component class to the string under which content looks it up in the registry
 * passed in.
 */
#include "core/level/register_level.h"

#include "core/level/game_controller.h"
#include "core/level/level.h"
#include "core/level/level_content.h"

void RegisterLevelComponents(eng::ComponentRegistry& registry) {
  registry.Register<GameController>("GameController");
  registry.Register<LevelContent>("LevelContent");
  registry.Register<Level>("Level");
}
