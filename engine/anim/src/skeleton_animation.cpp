/*
 * Turns the time played on the track into poses: Update advances the current entry, Apply samples
 * its timelines onto the parts, and the completion callbacks run last. Apply and CaptureSetupPose
 * both find objects through Part, whose path cache is dropped when skeletonData points to other
 * data. The setup pose is read from the live objects, so it has to be recorded before the first
 * Apply; Awake does that, and SetAnimation and SetToSetupPose ask again in case the data was
 * assigned later.
 */
#include "engine/anim/skeleton_animation.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace eng {

// With a duration of 0.5 and a trackTime of 1.3, a looping entry is 0.3 into its pass and a
// non-looping one stays at 0.5. The early return also keeps fmod from a zero divisor, which would
// yield NaN.
float TrackEntry::animationTime() const {
  const float d = animation->duration;
  if (d <= 0) return 0;
  return loop ? std::fmod(trackTime, d) : std::min(trackTime, d);
}

bool SkeletonAnimation::CheckTrack(int track) const {
  if (track == 0) return true;
  Log::Error(
      LogLine(gameObject()->path(), ": SkeletonAnimation: only track 0 exists, not ", track));
  return false;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::SetAnimation(int track, const std::string& name,
                                                            bool loopIt) {
  if (!CheckTrack(track)) return nullptr;
  const SkeletonAnimationData* animation = valid() ? skeletonData->FindAnimation(name) : nullptr;
  if (!animation) {
    Log::Error(LogLine(gameObject()->path(), ": SkeletonAnimation: ",
                       valid() ? "no animation \"" + name + "\" in " + skeletonData.path
                               : "no skeleton data to play \"" + name + "\""));
    return nullptr;
  }
  // Must come before Apply, or the animated placement would be recorded as the setup pose.
  CaptureSetupPose();
  // A fresh entry even when the same name is played again: Update compares pointers to notice that
  // a callback replaced it.
  current_ = std::make_shared<TrackEntry>();
  current_->animation = animation;
  current_->loop = loopIt;
  Apply(*animation, 0);
  return current_;
}

void SkeletonAnimation::ClearTrack(int track) {
  if (CheckTrack(track)) current_.reset();
}

std::shared_ptr<TrackEntry> SkeletonAnimation::GetCurrent(int track) const {
  return track == 0 ? current_ : nullptr;
}

void SkeletonAnimation::SetToSetupPose() {
  CaptureSetupPose();
  for (auto& s : setup_) {
    GameObject* o = s.object.get();
    if (!o) continue;
    o->transform()->SetLocalPosition(s.position);
    o->transform()->SetLocalRotation(s.rotation);
    o->transform()->SetLocalScale(s.scale);
    o->SetActive(s.active);
  }
}

void SkeletonAnimation::Awake() {
  CaptureSetupPose();
}

void SkeletonAnimation::Start() {
  if (!animationName.empty()) SetAnimation(0, animationName, loop);
}

void SkeletonAnimation::Update() {
  if (!current_) return;
  const float dt = scene().clock().deltaTime * timeScale;
  // Written as a negation so that a NaN step is turned away too.
  if (!(dt > 0)) return;  // frozen (or a negative scale, which plays nothing)
  std::shared_ptr<TrackEntry> entry = current_;  // a callback may replace it
  const float duration = entry->animation->duration;
  const float before = entry->trackTime;
  entry->trackTime += dt;
  int passesEnded = 0;
  if (entry->loop) {
    // Counts the multiples of duration crossed in this step: with 0.5 second passes, going from
    // 0.4 to 1.1 gives 2 - 0 = 2, so a long frame still reports both ends. A looping entry of zero
    // duration ends one pass per update.
    passesEnded = duration > 0 ? static_cast<int>(std::floor(entry->trackTime / duration) -
                                                  std::floor(before / duration))
                               : 1;
  } else if (!entry->complete && entry->trackTime >= duration) {
    entry->complete = true;
    passesEnded = 1;
  }
  // Poses before the callbacks run; the other way round, this pose would overwrite the one a
  // callback's SetAnimation has just applied.
  Apply(*entry->animation, entry->animationTime());
  for (int i = 0; i < passesEnded && current_ == entry; ++i) {
    if (entry->onComplete) entry->onComplete(*entry);
  }
}

// A path that is not found is cached as well, so its error is logged once per data instead of
// every frame. An object added under that path later is therefore not picked up while the data
// stays the same.
GameObject* SkeletonAnimation::Part(const std::string& path) {
  auto it = parts_.find(path);
  if (it != parts_.end()) return it->second.get();
  GameObject* o = path.empty() || path == "." ? gameObject() : gameObject()->FindChild(path);
  if (!o) {
    Log::Error(LogLine(gameObject()->path(), ": SkeletonAnimation: ", skeletonData.path,
                       " animates \"", path, "\", which is not below this object"));
  }
  parts_.emplace(path, o);
  return o;
}

void SkeletonAnimation::CaptureSetupPose() {
  if (!valid() || capturedFor_ == skeletonData.get()) return;
  capturedFor_ = skeletonData.get();
  parts_.clear();
  setup_.clear();
  auto remember = [this](GameObject* o) {
    if (!o) return;
    // Several animations can touch the same object; it keeps a single entry.
    for (auto& s : setup_) {
      if (s.object == o) return;
    }
    Transform* t = o->transform();
    setup_.push_back({o, t->localPosition(), t->localScale(), t->localRotation(), o->activeSelf()});
  };
  for (auto& [name, animation] : skeletonData->animations) {
    for (auto& p : animation.parts) remember(Part(p.part));
    for (auto& f : animation.frames) {
      GameObject* slot = Part(f.slot);
      if (!slot) continue;
      // Records the slot's children, not the slot, because Apply switches the active state of the
      // children.
      for (auto& frame : slot->children()) remember(frame.get());
    }
  }
}

void SkeletonAnimation::Apply(const SkeletonAnimationData& animation, float time) {
  for (auto& p : animation.parts) {
    GameObject* o = Part(p.part);
    if (!o) continue;
    Transform* t = o->transform();
    // A property without a timeline is left alone, so a value set by an earlier animation stays
    // until SetToSetupPose.
    if (p.position) t->SetLocalPosition(p.position->Sample(time));
    if (p.rotation) t->SetLocalEulerAngles(p.rotation->Sample(time));
    if (p.scale) t->SetLocalScale(p.scale->Sample(time));
  }
  for (auto& f : animation.frames) {
    GameObject* slot = Part(f.slot);
    if (!slot) continue;
    const std::string& shown = f.FrameAt(time);
    for (auto& frame : slot->children()) frame->SetActive(frame->name() == shown);
  }
}

}  // namespace eng
