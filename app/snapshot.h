#pragma once
// The final snapshot of a scenario: the state that matters, as one JSON object. The runner
// writes its own parts (frame, time, the stored keys and objects the script asks for); every
// other part is a named section that a module adds where it registers, so the snapshot grows
// with the game without the runner knowing its classes.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefab/field_codec.h"
#include "engine/scene/scene.h"

namespace app {

/// A section's content for the scene as it is now; null when the section has nothing to say
/// (its objects are not in this scene).
using SnapshotSection = std::function<eng::Json(eng::Scene&)>;

class SnapshotSections {
 public:
  /// Adds or replaces the section called name ("game", "level", "hand", ...); false for a name
  /// the runner writes itself (frame, time, keys, objects).
  static bool Add(const std::string& name, SnapshotSection section);
  static void Remove(const std::string& name);
  /// The section names, in the order they were first added.
  static std::vector<std::string> Names();
  /// Every section's content, under its name; sections that return null are left out.
  static eng::Json Take(eng::Scene& scene);
};

/// What the script asks the snapshot to report besides the sections.
struct SnapshotRequest {
  std::vector<std::string> keys;        ///< stored keys
  std::vector<std::string> objects;     ///< object paths
  std::vector<std::string> transforms;  ///< object paths whose own state is reported in full
  /// The frame number to report; none: the scene's own frame count.
  std::optional<int64_t> frame;
};

/// The whole snapshot: {"frame", "time", "keys", "objects", "transforms", ...sections}. An
/// object reads "shown", "hidden" or "missing"; a transform entry is the object's ObjectDetails
/// (app/probe.h), or "missing".
eng::Json TakeSnapshot(eng::Scene& scene, const SnapshotRequest& request);

/// "shown", "hidden" or "missing" for the object at path.
std::string ObjectState(eng::Scene& scene, const std::string& path);

}  // namespace app
