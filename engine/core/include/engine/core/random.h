#pragma once
// The one random source of a run. Seeded from --seed (or the clock), so that a scripted run
// replays exactly; every random choice of the engine and the game goes through it.

#include <cstdint>

namespace eng {

class Random {
 public:
  static void Seed(uint64_t seed);
  static uint64_t CurrentSeed();
  /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// Uniform float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  /// Uniform float in [0, 1).
  static float Value();
};

}  // namespace eng
