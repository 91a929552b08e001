#include "ui/widgets/spine_anim_util.h"

#include "engine/scene/scene.h"

void SpineAnimUtil::Reflect(eng::Fields<SpineAnimUtil>& f) {
  f.Add("skeletonAnimation", &SpineAnimUtil::skeletonAnimation);
  f.Add("animationName", &SpineAnimUtil::animationName);
  f.Method("TrySetAnimation", &SpineAnimUtil::TrySetAnimation);
}

bool SpineAnimUtil::GameRunning() const {
  return scene().clock().frameCount > 0;
}

void SpineAnimUtil::TrySetAnimation() {
  eng::SkeletonAnimation* skeleton = skeletonAnimation.get();
  if (!skeleton || !skeleton->valid()) return;
  const bool running = GameRunning();
  if (!running) {
    // A preview starts from the pose the content placed, not from whatever played last.
    skeleton->ClearTrack(0);
    skeleton->SetToSetupPose();
  }
  // Looked up first so that an unknown name is not an error line from the skeleton.
  if (skeleton->skeletonData->FindAnimation(animationName)) {
    // Poses the skeleton at the animation's first key at once.
    skeleton->SetAnimation(0, animationName, true);
  } else if (running) {
    skeleton->ClearTrack(0);
  }
  if (!running) return;
  std::shared_ptr<eng::TrackEntry> current = skeleton->GetCurrent(0);
  if (current && current->animationName() != skeleton->animationName) {
    skeleton->animationName = current->animationName();
  }
}
