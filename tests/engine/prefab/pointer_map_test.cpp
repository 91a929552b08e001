#include "engine/prefab/pointer_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace eng {
namespace {

struct Node {
  char bytes[48];  // a stride like the pool's blocks
};

TEST(PointerMapTest, KeepsEveryPairThroughGrowthAndOverwrites) {
  // Reserved for far fewer keys than are set, so the table grows several times; keys laid out
  // at a fixed stride, as pooled objects are, must still all be found.
  std::vector<Node> keys(1000);
  std::vector<Node> values(1000);
  PointerMap<Node, Node> map;
  map.reserve(10);
  for (size_t i = 0; i < keys.size(); ++i) map.set(&keys[i], &values[i]);
  map.set(&keys[7], nullptr);  // a key may map to null, and is still present
  map.set(&keys[8], &values[0]);

  EXPECT_EQ(map.size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    Node* const* found = map.find(&keys[i]);
    ASSERT_NE(found, nullptr) << i;
    Node* expected = i == 7 ? nullptr : i == 8 ? &values[0] : &values[i];
    EXPECT_EQ(*found, expected) << i;
  }
  Node outsider;
  EXPECT_EQ(map.find(&outsider), nullptr);
  EXPECT_EQ(map.find(nullptr), nullptr);
  const PointerMap<Node, Node> empty;
  EXPECT_EQ(empty.find(&keys[0]), nullptr);
}

}  // namespace
}  // namespace eng
