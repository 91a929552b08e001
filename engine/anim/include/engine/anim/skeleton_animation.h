#pragma once
// SkeletonAnimation: plays the named animations of a SkeletonData on the parts below its
// object. One track (0) holds the animation in play; each frame it advances by the scene's
// deltaTime times timeScale and poses the parts. A non-looping animation holds its last pose
// when it ends; clearing the track leaves the pose where it is; SetToSetupPose puts every part
// and frame the skeleton's animations touch back where the content placed them.
//
// SkeletonGraphic is the same skeleton on a UI object (its parts are rect transforms drawn by
// the canvas); game code that wants a UI skeleton refers to that type.

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/anim/skeleton_data.h"
#include "engine/anim/track_entry.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"

namespace eng {

class SkeletonAnimation : public Component {
 public:
  Asset<SkeletonData> skeletonData;  ///< "anim/finger": content/anim/finger.json
  std::string animationName;         ///< set on track 0 at start, "" for none
  bool loop = false;                 ///< whether that start animation loops
  float timeScale = 1;               ///< multiplies game time; 0 freezes the pose

  /// Has skeleton data to play.
  bool valid() const { return skeletonData.value != nullptr; }

  /// Plays the animation `name` on `track` from its start. An unknown name is one error line,
  /// returns null and leaves the track as it was.
  std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
  /// Nothing plays on the track from now on; the parts keep their pose.
  void ClearTrack(int track);
  /// The entry playing on the track, or null.
  std::shared_ptr<TrackEntry> GetCurrent(int track) const;
  /// Every part and frame the animations touch goes back to its placement from the content.
  void SetToSetupPose();

  template <class C>
  static void Reflect(Fields<C>& f) {
    f.Add("skeletonData", &C::skeletonData);
    f.Add("animationName", &C::animationName);
    f.Add("loop", &C::loop);
    f.Add("timeScale", &C::timeScale);
  }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  struct SetupPlacement {
    Ref<GameObject> object;
    Vec3 position, scale;
    Quat rotation;
    bool active = true;
  };

  bool CheckTrack(int track) const;
  /// Records the setup pose of everything the skeleton data animates, once per data.
  void CaptureSetupPose();
  GameObject* Part(const std::string& path);
  void Apply(const SkeletonAnimationData& animation, float time);

  std::shared_ptr<TrackEntry> current_;
  const SkeletonData* capturedFor_ = nullptr;
  std::unordered_map<std::string, Ref<GameObject>> parts_;  // by path below the object
  std::vector<SetupPlacement> setup_;
};

class SkeletonGraphic final : public SkeletonAnimation {};

}  // namespace eng
