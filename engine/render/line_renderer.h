#pragma once
// LineRenderer: a polyline of world points drawn as a flat band whose width goes from
// startWidth at the first point to endWidth at the last.

#include <vector>

#include "engine/render/renderer.h"

namespace eng {

class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> positions;  ///< world units (or local, see useWorldSpace)
  float startWidth = 0.1f;      ///< world units
  float endWidth = 0.1f;        ///< world units
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool useWorldSpace = true;  ///< false: positions are local to the transform

  static void Reflect(auto& f) {
    Renderer::Reflect(f);
    f.Add("positions", &LineRenderer::positions);
    f.Add("startWidth", &LineRenderer::startWidth);
    f.Add("endWidth", &LineRenderer::endWidth);
    f.Add("startColor", &LineRenderer::startColor);
    f.Add("endColor", &LineRenderer::endColor);
    f.Add("useWorldSpace", &LineRenderer::useWorldSpace);
  }

  void SetColor(Color c) { startColor = endColor = c; }
  void Draw(DrawContext& context) override;
  /// The band as a world-space mesh: two vertices per point, mitred joins.
  void BuildMesh(MeshData& out) const;
};

}  // namespace eng
