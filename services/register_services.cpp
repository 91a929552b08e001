#include "services/register_services.h"

#include "services/bridge/bridge.h"
#include "services/cross/cross_ads_prefab.h"
#include "services/cross/cross_install.h"

void RegisterServices(eng::ComponentRegistry& registry) {
  registry.Register<Bridge>("Bridge");
  registry.Register<CrossInstall>("CrossInstall");
  registry.Register<CrossAdsPrefab>("CrossAdsPrefab");
}
