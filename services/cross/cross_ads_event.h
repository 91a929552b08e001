#pragma once
// CrossAdsEvent: a screen's place for the cross-promotion card. The screen shows the card
// here when it opens and hides it when it closes; there is one card, so showing it here takes
// it from wherever it was.

#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

class CrossAdsEvent : public eng::Component {
 public:
  /// Where the card goes.
  eng::Ref<eng::RectTransform> container;

  /// Shows the card in container, revealed after kRevealDelay.
  void ShowCrossAds();
  /// Hides the card, unless another screen has taken it meanwhile.
  void HideCrossAds();

  /// Seconds from a show to the card's video appearing.
  static constexpr float kRevealDelay = 0.5f;

  static void Reflect(eng::Fields<CrossAdsEvent>& f);
};
