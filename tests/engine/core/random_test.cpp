/*
 * Checks that seeding makes the shared Random generator repeatable and that its ranges keep their
 * bounds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"

namespace eng {
namespace {

TEST(Random, SameSeedReplaysTheSameSequence) {
  // Seeds anew on each call, so every sequence starts from its seed alone.
  auto draw = [](uint64_t seed) {
    Random::Seed(seed);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(static_cast<float>(Random::Range(0, 10)));
      out.push_back(Random::Value());
    }
    return out;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));
}

TEST(Random, RangesStayInBounds) {
  Random::Seed(7);
  bool sawLow = false, sawHigh = false;
  // Range excludes its upper bound, so -2 and 2 are the extremes that 2000 draws must reach.
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    sawLow |= v == -2;
    sawHigh |= v == 2;
    float f = Random::Value();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(Random::Range(5, 5), 5);  // empty range
}

}  // namespace
}  // namespace eng
