#pragma once
// What an expectation of a scenario looks at, and how it compares what it found.
//
// A probe names one value of the running game:
//   - a snapshot path: "hand.position.0", "level.modelClose", "keys.LastLevelKey",
//     "objects.Canvas/Home", "frame" — the same JSON the final snapshot holds, read now;
//   - an object's own state: its transform, its activity and its graphic's colour
//     (ObjectDetails below), e.g. {"object": "Canvas/Home", "field": "position.1"};
//   - a reflected field of one of its components, read through the component registry, so
//     that every field content can set can also be read back:
//     {"object": "LevelParent/lv6/Hand", "component": "DragHand", "field": "move"}.
// Fields may carry a dotted tail that indexes into the value: "position.0", "positions.2.1".

#include <cstdint>
#include <optional>
#include <string>

#include "engine/prefab/field_codec.h"
#include "engine/scene/scene.h"

namespace app {

struct Probe {
  /// A snapshot path; empty when the probe names an object.
  std::string snapshotPath;
  /// The object's path (as Scene::FindIncludingInactive takes it).
  std::string object;
  /// The component's registered type name; empty: the object's own state.
  std::string component;
  /// The field, with an optional dotted tail into its value.
  std::string field;

  /// How failure lines name the probe: "hand.position.0", "Canvas/Home position.1",
  /// "LevelParent/lv6/Hand DragHand.move".
  std::string Describe() const;
};

struct Comparison {
  enum class Kind { Equals, Near, In, OneOf };
  Kind kind = Kind::Equals;
  /// Equals: the value (numbers by value, true/false also match 1/0); Near: a number or an
  /// array of numbers; In: [lo, hi]; OneOf: the values any of which the found one may equal.
  eng::Json expected;
  /// Near: the largest difference allowed, per number.
  double tolerance = 0;

  /// "equals 3", "near 1.5 (within 0.01)", "in [0, 1]", "one of [\"a\",\"b\"]".
  std::string Describe() const;
  /// Whether found satisfies the comparison.
  bool Holds(const eng::Json& found) const;
};

/// The probed value as JSON; nullopt with why set when it cannot be read (a missing object, a
/// component the object does not have, a field its type does not reflect, a tail that leads
/// nowhere).
/// runFrame is the frame the snapshot path "frame" reads (the run's, which goes on across
/// restarts of the scene).
std::optional<eng::Json> ReadProbe(eng::Scene& scene, const Probe& probe, int64_t runFrame,
                                   std::string& why);

/// An object's own state: "activeSelf", "activeInHierarchy", "localPosition", "position"
/// (world), "localRotation", "rotation" (world; Euler degrees), "localScale", "lossyScale",
/// and for an object with a graphic (an interface graphic or a sprite) its "color" [r, g, b, a]
/// and "alpha" as drawn (its colour's alpha times the canvas groups above it).
eng::Json ObjectDetails(const eng::GameObject& object);

/// value at a dotted tail ("0", "position.1"); keys may themselves hold dots (object paths do
/// not, but names may), so the longest key that matches is taken first. Null when none.
const eng::Json* FollowPath(const eng::Json& value, const std::string& tail);

}  // namespace app
