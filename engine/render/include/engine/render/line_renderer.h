#pragma once
// LineRenderer: a polyline of world points drawn as a band whose width goes from
// startWidth at the first point to endWidth at the last, optionally textured across its width
// (the texture's v runs from one edge to the other, its u along the line).

#include <vector>

#include "engine/prefab/asset.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace eng {

class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> positions;  ///< world units (or local, see useWorldSpace)
  float startWidth = 0.1f;      ///< world units
  float endWidth = 0.1f;        ///< world units
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool useWorldSpace = true;  ///< false: positions are local to the transform
  Asset<Sprite> texture;      ///< null: plain colour; else its pixels times the colour

  static void Reflect(auto& f) {
    Renderer::Reflect(f);
    f.Add("positions", &LineRenderer::positions);
    f.Add("startWidth", &LineRenderer::startWidth);
    f.Add("endWidth", &LineRenderer::endWidth);
    f.Add("startColor", &LineRenderer::startColor);
    f.Add("endColor", &LineRenderer::endColor);
    f.Add("useWorldSpace", &LineRenderer::useWorldSpace);
    f.Add("texture", &LineRenderer::texture);
  }

  void SetColor(Color c) { startColor = endColor = c; }

  // Point access by index, for code that edits the line one point at a time.
  int positionCount() const { return static_cast<int>(positions.size()); }
  /// Grows with points at the origin, or drops the last points.
  void SetPositionCount(int count) { positions.resize(static_cast<size_t>(count < 0 ? 0 : count)); }
  /// An index outside the line reads the origin.
  Vec3 GetPosition(int index) const {
    return index < 0 || index >= positionCount() ? Vec3{} : positions[static_cast<size_t>(index)];
  }
  /// An index outside the line is ignored.
  void SetPosition(int index, Vec3 point) {
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = point;
  }
  void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
  void Draw(DrawContext& context) override;
  /// The band as a world-space mesh: two vertices per point, mitred joins.
  void BuildMesh(MeshData& out) const;
};

}  // namespace eng
