/*
 * Interpolates a value over time between keys with cubic Hermite segments. The constructor sorts
 * the keys by time, and Evaluate's binary search depends on that order.
 */
#include "engine/tween/curve.h"

#include <algorithm>

namespace eng {

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  // Stable, so keys that share a time keep their given order and make a step: just before that
  // time the first one is approached, from it on the last one applies.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(std::vector<CurveKey> keys) {
  AnimationCurve curve(std::move(keys));
  auto& k = curve.keys_;
  for (size_t i = 0; i + 1 < k.size(); ++i) {
    const float span = k[i + 1].time - k[i].time;
    // Two keys at one time get slope 0 instead of a division by zero.
    const float slope = span > 0 ? (k[i + 1].value - k[i].value) / span : 0;
    k[i].outTangent = slope;
    k[i + 1].inTangent = slope;
  }
  return curve;
}

float AnimationCurve::Evaluate(float t) const {
  // Without keys the curve hands progress back unchanged, like a linear ease.
  if (keys_.empty()) return t;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float time, const CurveKey& k) { return time < k.time; });
  const CurveKey& b = *next;
  const CurveKey& a = *(next - 1);
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  const float s = (t - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Cubic Hermite basis; tangents are slopes per unit of time, hence the span.
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent +
         (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * span * b.inTangent;
}

}  // namespace eng
