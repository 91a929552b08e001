#pragma once
// PlayAreaCamera: frames the level between the play header and the banner. The level is laid
// out on a 9 by 16 rectangle; the camera zooms and moves so that the whole rectangle shows below
// the header's lowest edge (the progress strip) and above the banner, as large as the room
// allows, on every screen. Nothing a level needs is then ever under the header or the banner,
// and touches keep meaning the same world points, only drawn smaller or larger. Off play (the
// win, the loss and their popups) it frames the level on the whole screen, where the popups'
// window is laid out.

#include "engine/core/math.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

namespace eng {
class Camera;
}

class PlayAreaCamera : public eng::Component {
 public:
  /// The header's lowest part: the level shows below its bottom edge.
  eng::Ref<eng::RectTransform> header;
  /// The band the banner stands on: the level shows above its top edge (or the banner's,
  /// where that is higher).
  eng::Ref<eng::RectTransform> footer;
  /// Where the levels are placed; its scale is the level's.
  eng::Ref<eng::Transform> levelParent;
  /// The level's rectangle in its own units, centred on the level parent.
  eng::Vec2 levelSize{9, 16};

  static void Reflect(eng::Fields<PlayAreaCamera>& f);

 protected:
  void LateUpdate() override;

 private:
  /// Share of the way to the whole-screen framing covered per second, leaving play.
  static constexpr float kZoomOutRate = 6;
  /// Set once the camera has been framed: the first framing is taken at once.
  bool framed_ = false;
};
