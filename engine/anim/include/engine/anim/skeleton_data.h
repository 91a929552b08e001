#pragma once
// SkeletonData: the named animations of one skeleton, read from content/anim/<name>.json and
// shared by every skeleton that names it ("anim/finger").
//
// A skeleton is an object whose children are its parts. An animation moves parts (keyframed
// local position, rotation and scale) and flips frame sequences (a slot object whose children
// are the frames, exactly one of them shown at a time). Paths are relative to the skeleton's
// object. The file:
//
//   {
//     "animations": {
//       "click": {
//         "duration": 0.5,                         // seconds; default: the last key's time
//         "parts": {
//           "Hand": {
//             "position": [{"time": 0, "value": [0, 0]},
//                          {"time": 0.2, "value": [0, -0.3], "curve": "stepped"}],
//             "rotation": [{"time": 0, "value": 0}, {"time": 0.2, "value": -15}],  // degrees
//             "scale":    [{"time": 0, "value": 1}, {"time": 0.2, "value": [0.9, 0.9]}]
//           }
//         },
//         "frames": {
//           "Hand/Look": [{"time": 0, "show": "Open"}, {"time": 0.2, "show": "Pressed"}]
//         }
//       }
//     }
//   }
//
// A key's curve shapes the way to the next key: "linear" (the default) or "stepped" (hold the
// key's value until the next one). Before the first key a timeline holds the first value, after
// the last one the last. A frame key's "show" may be null: no frame of the slot is shown.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

struct Keyframe {
  float time = 0;        ///< seconds from the animation's start
  Vec3 value{};          ///< position [x, y, z]; scale [x, y, z]; rotation [0, 0, degrees]
  bool stepped = false;  ///< hold this value until the next key
};

/// One property of one part, keys in time order.
struct Timeline {
  std::vector<Keyframe> keys;
  /// The value at time t (keys must not be empty).
  Vec3 Sample(float t) const;
};

struct PartTimelines {
  std::string part;  ///< path of the part below the skeleton's object
  std::optional<Timeline> position, rotation, scale;
};

struct FrameKey {
  float time = 0;     ///< seconds from the animation's start
  std::string frame;  ///< name of the child of the slot to show, "" to show none
};

struct FrameSequence {
  std::string slot;  ///< path of the slot object below the skeleton's object
  std::vector<FrameKey> keys;
  /// The frame shown at time t: "" before the first key or where a key shows none.
  const std::string& FrameAt(float t) const;
};

struct SkeletonAnimationData {
  std::string name;
  float duration = 0;  ///< seconds of one pass
  std::vector<PartTimelines> parts;
  std::vector<FrameSequence> frames;
};

struct SkeletonData {
  std::string path;  ///< resource path, "anim/finger"
  std::map<std::string, SkeletonAnimationData> animations;
  /// The animation of that name, or null.
  const SkeletonAnimationData* FindAnimation(const std::string& name) const;
};

/// Parses the JSON text of a skeleton file; on failure returns null and says what and where.
std::shared_ptr<SkeletonData> ParseSkeletonData(const std::string& text, std::string& error);

/// The skeleton at a resource path, cached; null with error when missing or broken.
std::shared_ptr<SkeletonData> LoadSkeletonData(const std::string& path, std::string& error);

}  // namespace eng
