#include "engine/rope/band_mesh.h"

namespace eng {

namespace {

void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
  Vec2 pa = m.vertices[a].xy(), pb = m.vertices[b].xy(), pc = m.vertices[c].xy();
  if (Cross(pb - pa, pc - pa) < 0) std::swap(b, c);  // counter-clockwise
  m.indices.insert(m.indices.end(), {a, b, c});
}

}  // namespace

void BuildBandMesh(const std::vector<Vec3>& points, float width, MeshData& out) {
  out.Clear();
  if (points.size() < 2 || !(width > 0)) return;
  float total = 0;
  for (size_t i = 1; i < points.size(); ++i) total += Distance(points[i - 1].xy(), points[i].xy());
  float half = width * 0.5f;
  float along = 0;
  uint32_t previousLeft = 0, previousRight = 0;
  Vec2 previousSide;
  for (size_t i = 1; i < points.size(); ++i) {
    Vec3 a = points[i - 1], b = points[i];
    Vec2 d = (b - a).xy();
    float length = d.Length();
    if (length < 1e-6f) continue;
    Vec2 side = Vec2{-d.y, d.x} / length * half;
    float u0 = total > 0 ? along / total : 0;
    along += length;
    float u1 = total > 0 ? along / total : 1;
    auto base = static_cast<uint32_t>(out.vertices.size());
    out.vertices.insert(out.vertices.end(),
                        {a + Vec3(side), a - Vec3(side), b + Vec3(side), b - Vec3(side)});
    out.uvs.insert(out.uvs.end(), {{u0, 1}, {u0, 0}, {u1, 1}, {u1, 0}});
    AddTriangle(out, base, base + 1, base + 2);
    AddTriangle(out, base + 1, base + 3, base + 2);
    if (base > 0) {
      // Bevel: fill the wedge on the outside of the bend with a triangle about the joint.
      auto joint = static_cast<uint32_t>(out.vertices.size());
      out.vertices.push_back(a);
      out.uvs.push_back({u0, 0.5f});
      bool turnsLeft = Cross(previousSide, side) > 0;
      AddTriangle(out, joint, turnsLeft ? previousRight : previousLeft,
                  turnsLeft ? base + 1 : base);
    }
    previousLeft = base + 2;
    previousRight = base + 3;
    previousSide = side;
  }
}

}  // namespace eng
