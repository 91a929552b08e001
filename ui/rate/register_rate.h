#pragma once

#include "engine/prefab/component_registry.h"

/// Registers RateController, RatePopup and LoadingAdsPopup for content.
void RegisterRateComponents(eng::ComponentRegistry& registry);
