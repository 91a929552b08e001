/*
 * Ties six component types to the strings content names them by; each string repeats its class
 * name, so renaming a class must leave its string alone or existing content stops matching.
 */
#include "services/register_services.h"

#include "services/ads/show_ads.h"
#include "services/bridge/bridge.h"
#include "services/cross/cross_ads_event.h"
#include "services/cross/cross_ads_prefab.h"
#include "services/cross/cross_install.h"
#include "services/remote/service_control.h"

void RegisterServices(eng::ComponentRegistry& registry) {
  registry.Register<Bridge>("Bridge");
  registry.Register<ServiceControl>("ServiceControl");
  registry.Register<ShowAds>("ShowAds");
  registry.Register<CrossInstall>("CrossInstall");
  registry.Register<CrossAdsPrefab>("CrossAdsPrefab");
  registry.Register<CrossAdsEvent>("CrossAdsEvent");
}
