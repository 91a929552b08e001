#include "engine/core/random.h"

#include <random>

namespace eng {
namespace {

struct RandomState {
  uint64_t seed = 5489u;
  std::mt19937_64 engine{5489u};
};

RandomState& RandomSource() {
  static RandomState state;
  return state;
}

}  // namespace

void Random::Seed(uint64_t seed) {
  RandomSource().seed = seed;
  RandomSource().engine.seed(seed);
}

uint64_t Random::CurrentSeed() {
  return RandomSource().seed;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Not std::uniform_int_distribution: its output differs between standard libraries, and a
  // run must replay the same in the desktop and the browser build.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return minInclusive + static_cast<int>(RandomSource().engine() % span);
}

float Random::Value() {
  // 24 random bits give every float in [0, 1) with equal spacing.
  return static_cast<float>(RandomSource().engine() >> 40) / 16777216.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace eng
