#include "services/register_services.h"

#include "services/bridge/bridge.h"
#include "services/remote/service_control.h"

void RegisterServices(eng::ComponentRegistry& registry) {
  registry.Register<Bridge>("Bridge");
  registry.Register<ServiceControl>("ServiceControl");
}
