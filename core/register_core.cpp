/*
 * Binds each component class of core to the string content knows it by; changing a string here
 * breaks content that still uses the old one.
 */
#include "core/register_core.h"

#include "core/capture/image_capturing.h"
#include "core/level/game_controller.h"
#include "core/level/level.h"
#include "core/level/level_content.h"
#include "core/special/special_game_controller.h"

void RegisterCore(eng::ComponentRegistry& registry) {
  registry.Register<GameController>("GameController");
  registry.Register<LevelContent>("LevelContent");
  registry.Register<Level>("Level");
  registry.Register<SpecialGameController>("SpecialGameController");
  registry.Register<ImageCapturing>("ImageCapturing");
}
