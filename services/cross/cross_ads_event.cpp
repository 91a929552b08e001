#include "services/cross/cross_ads_event.h"

#include "services/bridge/bridge.h"

void CrossAdsEvent::Reflect(eng::Fields<CrossAdsEvent>& f) {
  f.Add("container", &CrossAdsEvent::container);
  f.Method("ShowCrossAds", &CrossAdsEvent::ShowCrossAds);
  f.Method("HideCrossAds", &CrossAdsEvent::HideCrossAds);
}

void CrossAdsEvent::ShowCrossAds() {
  if (Bridge* bridge = Bridge::instance()) bridge->ShowCrossAds(container.get(), kRevealDelay);
}

void CrossAdsEvent::HideCrossAds() {
  if (Bridge* bridge = Bridge::instance()) bridge->HideCrossAds();
}
