#include "triangle_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "span_shaders.h"

namespace eng::raster {
namespace {

constexpr int kSubpixelBits = 8;
constexpr int64_t kOne = int64_t{1} << kSubpixelBits;
constexpr int64_t kHalf = kOne / 2;
// Vertices farther out than this are pulled in, which keeps every edge value within 64 bits;
// nothing that far off any target is visible anyway.
constexpr float kFarthest = static_cast<float>(1 << 20);  // pixels

int64_t FloorDiv(int64_t n, int64_t d) {  // d > 0
  int64_t q = n / d;
  return (n % d != 0 && n < 0) ? q - 1 : q;
}

int64_t CeilDiv(int64_t n, int64_t d) {  // d > 0
  return -FloorDiv(-n, d);
}

int64_t Snap(float v) {
  return std::llround(static_cast<double>(std::clamp(v, -kFarthest, kFarthest)) * kOne);
}

struct FixedPoint {
  int64_t x = 0;
  int64_t y = 0;
};

// The edge from p to q of a triangle whose inside is where the value is at least zero.
struct Edge {
  int64_t stepX = 0;   // change of the value one pixel to the right
  int64_t stepY = 0;   // change one row down
  int64_t origin = 0;  // at the centre of pixel (0, 0)

  // Narrows [x0, x1) of row y to the columns on the inside.
  void Narrow(int y, int& x0, int& x1) const {
    int64_t value = origin + stepY * y;
    if (stepX > 0) {
      int64_t first = CeilDiv(-value, stepX);
      if (first > x0) x0 = first >= x1 ? x1 : static_cast<int>(first);
    } else if (stepX < 0) {
      int64_t end = FloorDiv(value, -stepX) + 1;
      if (end < x1) x1 = end <= x0 ? x0 : static_cast<int>(end);
    } else if (value < 0) {
      x1 = x0;
    }
  }
};

Edge MakeEdge(FixedPoint p, FixedPoint q) {
  int64_t dx = q.x - p.x;
  int64_t dy = q.y - p.y;
  Edge e;
  e.stepX = -dy * kOne;
  e.stepY = dx * kOne;
  e.origin = dx * (kHalf - p.y) - dy * (kHalf - p.x);
  // Left edges (inside to the right) and top edges (inside below) own the centres on them;
  // a shared edge is left or top for exactly one of its two triangles.
  bool owns = e.stepX > 0 || (e.stepX == 0 && e.stepY > 0);
  if (!owns) e.origin -= 1;
  return e;
}

// An attribute as a plane over the target: value = base + dx * column + dy * row at pixel
// centres.
struct Plane {
  double base = 0;
  double dx = 0;
  double dy = 0;

  int64_t FixedAt(int x, int y) const {
    return std::llround((base + dx * x + dy * y) * (1 << kSpanFractionBits));
  }
  int64_t FixedStep() const { return std::llround(dx * (1 << kSpanFractionBits)); }
};

struct Triangle {
  double x[3];
  double y[3];
  double det;

  Plane PlaneOf(double f0, double f1, double f2) const {
    double x1 = x[1] - x[0], y1 = y[1] - y[0], x2 = x[2] - x[0], y2 = y[2] - y[0];
    Plane p;
    p.dx = ((f1 - f0) * y2 - (f2 - f0) * y1) / det;
    p.dy = ((f2 - f0) * x1 - (f1 - f0) * x2) / det;
    p.base = f0 + p.dx * (0.5 - x[0]) + p.dy * (0.5 - y[0]);
    return p;
  }
};

template <class ShadeSpan>
void ForEachSpan(const Edge (&edges)[3], int rowBegin, int rowEnd, PixelRect clip,
                 ShadeSpan&& shade) {
  for (int y = rowBegin; y < rowEnd; ++y) {
    int x0 = clip.x0, x1 = clip.x1;
    for (const Edge& e : edges) e.Narrow(y, x0, x1);
    if (x0 < x1) shade(y, x0, x1 - x0);
  }
}

}  // namespace

void FillTriangle(const PixelTarget& target, PixelRect clip, const RasterVertex& a,
                  const RasterVertex& b, const RasterVertex& c, const TexelSource* texture) {
  clip = Intersect(clip, {0, 0, target.width, target.height});
  if (clip.empty()) return;
  for (const RasterVertex* v : {&a, &b, &c}) {
    if (!std::isfinite(v->x) || !std::isfinite(v->y)) return;
  }
  const RasterVertex* v[3] = {&a, &b, &c};
  FixedPoint p[3];
  for (int i = 0; i < 3; ++i) p[i] = {Snap(v[i]->x), Snap(v[i]->y)};
  int64_t area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
  if (area == 0) return;
  if (area < 0) {  // wind them so that the inside is where every edge value is positive
    std::swap(p[1], p[2]);
    std::swap(v[1], v[2]);
  }
  const Edge edges[3] = {MakeEdge(p[0], p[1]), MakeEdge(p[1], p[2]), MakeEdge(p[2], p[0])};

  int64_t top = std::min({p[0].y, p[1].y, p[2].y});
  int64_t bottom = std::max({p[0].y, p[1].y, p[2].y});
  int rowBegin = static_cast<int>(std::max<int64_t>(clip.y0, CeilDiv(top - kHalf, kOne)));
  int rowEnd = static_cast<int>(std::min<int64_t>(clip.y1, FloorDiv(bottom - kHalf, kOne) + 1));
  if (rowBegin >= rowEnd) return;

  Triangle t;
  for (int i = 0; i < 3; ++i) {
    t.x[i] = static_cast<double>(p[i].x) / kOne;
    t.y[i] = static_cast<double>(p[i].y) / kOne;
  }
  t.det = static_cast<double>(std::llabs(area)) / (kOne * kOne);

  const bool oneColor = v[0]->color == v[1]->color && v[0]->color == v[2]->color;
  auto planeOf = [&](auto field) { return t.PlaneOf(field(*v[0]), field(*v[1]), field(*v[2])); };
  Plane u, tv, r, g, bl, al;
  if (texture) {
    u = planeOf([](const RasterVertex& q) { return static_cast<double>(q.u); });
    tv = planeOf([](const RasterVertex& q) { return static_cast<double>(q.v); });
  }
  if (!oneColor) {
    r = planeOf([](const RasterVertex& q) { return static_cast<double>(q.color.r); });
    g = planeOf([](const RasterVertex& q) { return static_cast<double>(q.color.g); });
    bl = planeOf([](const RasterVertex& q) { return static_cast<double>(q.color.b); });
    al = planeOf([](const RasterVertex& q) { return static_cast<double>(q.color.a); });
  }
  auto attributesAt = [&](int x, int y) {
    SpanAttributes s;
    if (texture) {
      s.u = u.FixedAt(x, y);
      s.v = tv.FixedAt(x, y);
      s.du = u.FixedStep();
      s.dv = tv.FixedStep();
    }
    if (!oneColor) {
      s.r = r.FixedAt(x, y);
      s.g = g.FixedAt(x, y);
      s.b = bl.FixedAt(x, y);
      s.a = al.FixedAt(x, y);
      s.dr = r.FixedStep();
      s.dg = g.FixedStep();
      s.db = bl.FixedStep();
      s.da = al.FixedStep();
    }
    return s;
  };

  const Rgba8 color = v[0]->color;
  if (!texture && oneColor) {
    if (color.a == 0) return;
    ForEachSpan(edges, rowBegin, rowEnd, clip,
                [&](int y, int x, int count) { SolidSpan(target.Row(y) + 4 * x, count, color); });
  } else if (!texture) {
    ForEachSpan(edges, rowBegin, rowEnd, clip, [&](int y, int x, int count) {
      ColorSpan(target.Row(y) + 4 * x, count, attributesAt(x, y));
    });
  } else if (oneColor) {
    if (color.a == 0) return;
    ForEachSpan(edges, rowBegin, rowEnd, clip, [&](int y, int x, int count) {
      TextureSpan(target.Row(y) + 4 * x, count, *texture, attributesAt(x, y), color);
    });
  } else {
    ForEachSpan(edges, rowBegin, rowEnd, clip, [&](int y, int x, int count) {
      TextureColorSpan(target.Row(y) + 4 * x, count, *texture, attributesAt(x, y));
    });
  }
}

}  // namespace eng::raster
