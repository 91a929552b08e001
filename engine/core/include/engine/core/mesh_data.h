#pragma once
// Triangle mesh in world units, as produced by the rope band and drawn by the mesh renderer.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace eng {

struct MeshData {
  std::vector<Vec3> vertices;     ///< world units
  std::vector<Vec2> uvs;          ///< texture coordinates in [0, 1], empty for none
  std::vector<uint32_t> indices;  ///< three per triangle, counter-clockwise
  Color color = Color::White();   ///< material colour, multiplied into the texture

  void Clear() {
    vertices.clear();
    uvs.clear();
    indices.clear();
  }
};

}  // namespace eng
