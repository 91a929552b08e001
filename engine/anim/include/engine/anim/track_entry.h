#pragma once
// TrackEntry: one animation playing on a skeleton's track, as SetAnimation hands it out.

#include <functional>
#include <string>

#include "engine/anim/skeleton_data.h"

namespace eng {

struct TrackEntry {
  const SkeletonAnimationData* animation = nullptr;  ///< what plays (owned by the skeleton data)
  bool loop = false;                                 ///< start over at the end, forever
  float trackTime = 0;    ///< seconds played so far, after the skeleton's time scale
  bool complete = false;  ///< a non-looping entry reached its end and holds its last pose
  /// Called at the end of every pass (once for a non-looping entry). It may set another
  /// animation on the skeleton.
  std::function<void(TrackEntry&)> onComplete;

  const std::string& animationName() const { return animation->name; }
  /// Seconds into the current pass.
  float animationTime() const;
};

}  // namespace eng
