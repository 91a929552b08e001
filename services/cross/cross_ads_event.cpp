#include "services/cross/cross_ads_event.h"

#include "services/bridge/bridge.h"
#include "services/cross/cross_install.h"

void CrossAdsEvent::Reflect(eng::Fields<CrossAdsEvent>& f) {
  f.Add("container", &CrossAdsEvent::container);
  f.Method("ShowCrossAds", &CrossAdsEvent::ShowCrossAds);
  f.Method("HideCrossAds", &CrossAdsEvent::HideCrossAds);
}

void CrossAdsEvent::ShowCrossAds() {
  if (Bridge* bridge = Bridge::instance()) bridge->ShowCrossAds(container.get(), kRevealDelay);
}

void CrossAdsEvent::HideCrossAds() {
  // There is one card: a screen closing after another one has taken it leaves it there.
  CrossInstall* manager = CrossInstall::instance;
  if (manager && manager->crossAdsPrefab && container &&
      manager->crossAdsPrefab->gameObject()->parent() != container->gameObject()) {
    return;
  }
  if (Bridge* bridge = Bridge::instance()) bridge->HideCrossAds();
}
