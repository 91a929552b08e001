/*
 * Makes Bridge available to content under the name "Bridge".
 */
#include "services/bridge/register_bridge.h"

#include "services/bridge/bridge.h"

void RegisterBridgeComponents(eng::ComponentRegistry& registry) {
  registry.Register<Bridge>("Bridge");
}
