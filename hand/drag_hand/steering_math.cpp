/*
 * Stateless arithmetic for stepping a point, blending two rotations and turning a direction into
 * an angle.
 */
#include "hand/drag_hand/steering_math.h"

#include <cmath>

eng::Vec2 MoveTowards(eng::Vec2 from, eng::Vec2 to, float maxStep) {
  eng::Vec2 delta = to - from;
  float distance = delta.Length();
  // The zero test matters for a negative maxStep, which would otherwise reach a division by zero.
  if (distance <= maxStep || distance == 0) return to;
  return from + delta * (maxStep / distance);
}

eng::Quat LerpRotation(eng::Quat from, eng::Quat to, float t) {
  t = eng::Clamp01(t);
  // q and -q are the same rotation: blend toward the one on from's side.
  float sign = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w < 0 ? -1.0f : 1.0f;
  eng::Quat q{eng::Lerp(from.x, sign * to.x, t), eng::Lerp(from.y, sign * to.y, t),
              eng::Lerp(from.z, sign * to.z, t), eng::Lerp(from.w, sign * to.w, t)};
  // Blending component by component shortens the quaternion between its ends, so it is scaled back
  // to unit length.
  return q.Normalized();
}

eng::Quat RotationToward(eng::Vec2 vector) {
  constexpr float kDegreesPerRadian = 57.29578f;
  return eng::Quat::FromEuler({0, 0, std::atan2(vector.y, vector.x) * kDegreesPerRadian});
}
