#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/scene/transform.h"

namespace eng {
namespace {

Vec2 Perpendicular(Vec2 v) {
  return {-v.y, v.x};
}

}  // namespace

void LineRenderer::BuildMesh(MeshData& out) const {
  out.Clear();
  size_t n = positions.size();
  if (n < 2) return;
  std::vector<Vec3> points(n);
  for (size_t i = 0; i < n; ++i) {
    points[i] = useWorldSpace ? positions[i] : transform()->TransformPoint(positions[i]);
  }
  float total = 0;
  for (size_t i = 1; i < n; ++i) total += Distance(points[i].xy(), points[i - 1].xy());
  float along = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) along += Distance(points[i].xy(), points[i - 1].xy());
    float t = total > 0 ? along / total : 0;
    Vec2 in = i > 0 ? (points[i].xy() - points[i - 1].xy()).Normalized() : Vec2{};
    Vec2 outDir = i + 1 < n ? (points[i + 1].xy() - points[i].xy()).Normalized() : Vec2{};
    Vec2 tangent = (in + outDir).Normalized();
    if (tangent.LengthSquared() == 0) tangent = in.LengthSquared() > 0 ? in : outDir;
    Vec2 normal = Perpendicular(tangent);
    // A mitred join keeps the band's width across a bend; sharp bends are capped at twice.
    Vec2 segmentNormal = Perpendicular(i > 0 ? in : outDir);
    float cosHalf = Dot(normal, segmentNormal);
    float miter = cosHalf > 0.5f ? 1 / cosHalf : 2.0f;
    float half = Lerp(startWidth, endWidth, t) * 0.5f * miter;
    Vec2 offset = normal * half;
    out.vertices.push_back(Vec3(points[i].xy() + offset, points[i].z));
    out.vertices.push_back(Vec3(points[i].xy() - offset, points[i].z));
    out.uvs.push_back({t, 1});
    out.uvs.push_back({t, 0});
  }
  for (uint32_t i = 0; i + 1 < n; ++i) {
    uint32_t a = 2 * i;
    out.indices.insert(out.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
}

void LineRenderer::Draw(DrawContext& context) {
  MeshData band;
  BuildMesh(band);
  if (band.vertices.empty()) return;
  const Texture* tex = texture ? texture->texture.get() : nullptr;
  // The colour runs along the band: the uv's u is the share of the length. The backend's v
  // runs from the texture's top, the band's from its bottom edge.
  std::vector<Vertex> vertices(band.vertices.size());
  for (size_t i = 0; i < band.vertices.size(); ++i) {
    Vec2 uv = tex ? Vec2{band.uvs[i].x, 1 - band.uvs[i].y} : Vec2{};
    vertices[i] = {context.ToPixels(band.vertices[i], Space::World),
                   Lerp(startColor, endColor, band.uvs[i].x), uv};
  }
  std::vector<int> indices(band.indices.begin(), band.indices.end());
  context.DrawTriangles(tex, vertices, indices);
}

}  // namespace eng
