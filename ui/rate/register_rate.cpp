/*
 * Makes the rating and video-wait components available by name; each string is the key that
 * content refers to.
 */
#include "ui/rate/register_rate.h"

#include "ui/rate/loading_ads_popup.h"
#include "ui/rate/rate_controller.h"
#include "ui/rate/rate_popup.h"

void RegisterRateComponents(eng::ComponentRegistry& registry) {
  registry.Register<RateController>("RateController");
  registry.Register<RatePopup>("RatePopup");
  registry.Register<LoadingAdsPopup>("LoadingAdsPopup");
}
