#pragma once
// CrossAdsPrefab: the cross-promotion card (the template "CrossAds"): the video frame, the
// second part shown with it, the promoted game's name, the button that opens its page, and the
// poster shown while there is no video.

#include <functional>

#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/tween/curve.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

class CrossAdsPrefab : public eng::Component {
 public:
  /// Not used by the code; the card's own frame.
  eng::Ref<eng::GameObject> farther;
  /// Shows the promoted game's name.
  eng::Ref<eng::Text> txtShowName;
  /// The video frame: shows the video's texture; its canvas group fades it.
  eng::Ref<eng::UiImage> tv;
  /// Shown together with the video (the install badge).
  eng::Ref<eng::GameObject> obcrossinstall;
  /// Our own picture, under the video frame: what the card shows while it has no video.
  eng::Ref<eng::GameObject> poster;
  /// The frame's pop-in over the 0.35 s of the reveal: a little past full size, then back.
  /// The same for every card (templates carry no curves).
  eng::AnimationCurve curveIn = eng::AnimationCurve::Linear({{0, 0}, {0.7f, 1.08f}, {1, 1}});
  /// What a click does; set by the cross-promotion manager at each show.
  std::function<void()> OnClickCross;

  /// The card's button: runs OnClickCross when one is set.
  void ClickCross();

  static void Reflect(eng::Fields<CrossAdsPrefab>& f);
};
