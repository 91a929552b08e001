#include "services/register_services.h"

#include "services/bridge/bridge.h"

void RegisterServices(eng::ComponentRegistry& registry) {
  registry.Register<Bridge>("Bridge");
}
