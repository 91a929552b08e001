#pragma once
// SpineAnimUtil: puts a named, looping animation on a skeleton. It is an authoring aid: a
// content tool calls TrySetAnimation to preview the animation on a loaded scene or template,
// and a scene may bind it to an event.
//
// "The game is running" means the frame loop of the component's scene has begun (its clock
// has counted a frame). A call before the first frame is a preview: the skeleton goes back to
// its setup pose first, and an unknown name leaves it there. Once frames run, an unknown name
// clears track 0, and the skeleton's own animationName is kept in step with what plays.

#include <string>

#include "engine/anim/skeleton_animation.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"

class SpineAnimUtil : public eng::Component {
 public:
  /// The skeleton to animate; missing or without data: TrySetAnimation does nothing.
  eng::Ref<eng::SkeletonAnimation> skeletonAnimation;
  /// The animation to put on track 0, looping.
  std::string animationName;

  void TrySetAnimation();

  static void Reflect(eng::Fields<SpineAnimUtil>& f);

 private:
  bool GameRunning() const;
};
