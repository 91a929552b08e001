#pragma once
// A custom easing curve: keyframes of (time, value) joined by cubic Hermite segments, for
// motions the standard eases do not cover. Time runs over the tween's progress, 0 to 1.

#include <vector>

namespace eng {

struct CurveKey {
  float time = 0;        ///< progress, 0 to 1
  float value = 0;       ///< eased progress at that time
  float inTangent = 0;   ///< slope arriving at the key
  float outTangent = 0;  ///< slope leaving the key
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  /// Keys in any order; they are sorted by time.
  explicit AnimationCurve(std::vector<CurveKey> keys);
  /// Keys joined by straight lines (tangents set to each segment's slope).
  static AnimationCurve Linear(std::vector<CurveKey> keys);

  /// Value at time t; before the first key and after the last the curve holds their values.
  float Evaluate(float t) const;
  const std::vector<CurveKey>& keys() const { return keys_; }

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace eng
