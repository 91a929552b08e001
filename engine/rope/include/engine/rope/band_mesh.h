#pragma once
// The flat band a rope is drawn as: a strip of the given width along a polyline, with bevelled
// joins so that sharp bends leave no gaps.

#include <vector>

#include "engine/core/mesh_data.h"

namespace eng {

/// Replaces out's geometry with the band through points (world units); keeps its colour.
void BuildBandMesh(const std::vector<Vec3>& points, float width, MeshData& out);

}  // namespace eng
