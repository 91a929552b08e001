/*
 * Checks the flat band built along a line of points by summing its triangles, so a gap or an
 * overlap shows up as a wrong total area.
 */
#include <gtest/gtest.h>

#include "engine/rope/band_mesh.h"

namespace eng {
namespace {

float Area(const MeshData& m) {
  float total = 0;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    Vec2 a = m.vertices[m.indices[i]].xy(), b = m.vertices[m.indices[i + 1]].xy(),
         c = m.vertices[m.indices[i + 2]].xy();
    // The cross product of two edges is twice the signed area, positive when counter-clockwise;
    // zero lets degenerate triangles pass.
    float twice = Cross(b - a, c - a);
    EXPECT_GE(twice, 0) << "triangle " << i / 3 << " is clockwise";
    total += twice / 2;
  }
  return total;
}

TEST(BandMesh, StraightBandCoversLengthTimesWidth) {
  MeshData m;
  m.color = {0, 1, 1, 1};
  BuildBandMesh({{0, 0, 0}, {4, 0, 0}}, 0.5f, m);
  // 4 long times 0.5 wide.
  EXPECT_NEAR(Area(m), 2.0f, 1e-5);
  EXPECT_EQ(m.uvs.size(), m.vertices.size());
  EXPECT_EQ(m.color, (Color{0, 1, 1, 1}));  // the material colour is kept
}

TEST(BandMesh, BendsAreFilledOnTheOutside) {
  MeshData m;
  // Each leg is 2 long and 0.2 wide, hence 0.4.
  BuildBandMesh({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, 0.2f, m);
  // Two quads plus the bevel on the outer corner (a right triangle of legs 0.1).
  EXPECT_NEAR(Area(m), 0.4f + 0.4f + 0.005f, 1e-4);
}

TEST(BandMesh, NothingForFewerThanTwoPointsOrNoWidth) {
  MeshData m;
  BuildBandMesh({{0, 0, 0}}, 1, m);
  EXPECT_TRUE(m.indices.empty());
  BuildBandMesh({{0, 0, 0}, {1, 0, 0}}, 0, m);
  EXPECT_TRUE(m.vertices.empty());
}

}  // namespace
}  // namespace eng
