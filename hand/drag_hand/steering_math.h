#pragma once
// The small pieces of arithmetic the hand steers with.

#include "engine/core/math.h"

/// from moved toward to by at most maxStep (world units), landing on to when it is that close.
eng::Vec2 MoveTowards(eng::Vec2 from, eng::Vec2 to, float maxStep);

/// Linear interpolation of two rotations along the shorter way, normalised; t clamps to [0, 1].
eng::Quat LerpRotation(eng::Quat from, eng::Quat to, float t);

/// The rotation about the view axis that points +x along the vector (atan2, in degrees).
eng::Quat RotationToward(eng::Vec2 vector);
