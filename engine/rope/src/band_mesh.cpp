#include "engine/rope/band_mesh.h"

namespace eng {

namespace {

// Fills the mesh's lists through plain pointers: the band of a moving line is built again every
// frame, and growing three lists value by value cost more than the geometry itself.
struct BandWriter {
  Vec3* vertices;
  Vec2* uvs;
  uint32_t* indices;
  uint32_t vertexCount = 0;
  size_t indexCount = 0;

  uint32_t Add(Vec3 p, Vec2 uv) {
    vertices[vertexCount] = p;
    uvs[vertexCount] = uv;
    return vertexCount++;
  }
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    Vec2 pa = vertices[a].xy(), pb = vertices[b].xy(), pc = vertices[c].xy();
    if (Cross(pb - pa, pc - pa) < 0) std::swap(b, c);  // counter-clockwise
    indices[indexCount++] = a;
    indices[indexCount++] = b;
    indices[indexCount++] = c;
  }
};

}  // namespace

void BuildBandMesh(const std::vector<Vec3>& points, float width, MeshData& out) {
  if (points.size() < 2 || !(width > 0)) {
    out.Clear();
    return;
  }
  // Each segment adds four corners and a joint, and three triangles, at most. The lists keep
  // last frame's length, every value of which is written again: only what they grow by is
  // filled first.
  const size_t segments = points.size() - 1;
  out.vertices.resize(segments * 5);
  out.uvs.resize(segments * 5);
  out.indices.resize(segments * 9);
  BandWriter w{out.vertices.data(), out.uvs.data(), out.indices.data()};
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
    uint32_t base = w.Add(a + Vec3(side), {u0, 1});
    w.Add(a - Vec3(side), {u0, 0});
    w.Add(b + Vec3(side), {u1, 1});
    w.Add(b - Vec3(side), {u1, 0});
    w.AddTriangle(base, base + 1, base + 2);
    w.AddTriangle(base + 1, base + 3, base + 2);
    if (base > 0) {
      // Bevel: fill the wedge on the outside of the bend with a triangle about the joint.
      uint32_t joint = w.Add(a, {u0, 0.5f});
      bool turnsLeft = Cross(previousSide, side) > 0;
      w.AddTriangle(joint, turnsLeft ? previousRight : previousLeft, turnsLeft ? base + 1 : base);
    }
    previousLeft = base + 2;
    previousRight = base + 3;
    previousSide = side;
  }
  out.vertices.resize(w.vertexCount);
  out.uvs.resize(w.vertexCount);
  out.indices.resize(w.indexCount);
}

}  // namespace eng
