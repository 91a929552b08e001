/*
 * Turns rectangles, textured quads and meshes into pixel-space triangles for the backend. Points
 * in world space go through the camera's conversion first, while the overlay pass has no camera
 * and uses coordinates as pixels. A stack of clip rectangles, with the viewport at its bottom,
 * limits what is drawn, and its top is handed to the backend at each change.
 */
#include "engine/render/draw_context.h"

#include <algorithm>

#include "engine/render/camera.h"

namespace eng {
namespace {

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

DrawContext::DrawContext(RenderBackend& backend, const Camera* camera)
    : backend_(backend), camera_(camera) {
  // A camera draws inside its viewport; the overlay pass covers the whole screen.
  clips_.push_back(camera ? camera->pixelRect()
                          : Rect{0, 0, static_cast<float>(backend.targetWidth()),
                                 static_cast<float>(backend.targetHeight())});
  // This points into clips_, whose storage can move as it grows, so PushClip and PopClip hand over
  // a new pointer after changing the stack.
  backend_.SetClip(&clips_.back());
}

Vec2 DrawContext::ToPixels(Vec3 point, Space space) const {
  return space == Space::World && camera_ ? camera_->WorldToScreenPoint(point).xy() : point.xy();
}

void DrawContext::DrawTexture(const Texture& texture, Rect region, const Vec3 (&corners)[4],
                              Color tint, Space space) {
  if (texture.width() <= 0 || texture.height() <= 0) return;
  float u0 = region.x / static_cast<float>(texture.width());
  float u1 = (region.x + region.width) / static_cast<float>(texture.width());
  float vTop = region.y / static_cast<float>(texture.height());
  float vBottom = (region.y + region.height) / static_cast<float>(texture.height());
  const Vec2 uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
  Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {ToPixels(corners[i], space), tint, uvs[i]};
  // Two triangles that share the diagonal from corner 0 to corner 2.
  static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
  backend_.DrawTriangles(&texture, v, 4, kQuad, 6);
}

void DrawContext::DrawTexture(const Texture& texture, Rect target, Color tint, Space space) {
  const Vec3 corners[4] = {{target.x, target.y},
                           {target.x + target.width, target.y},
                           {target.x + target.width, target.y + target.height},
                           {target.x, target.y + target.height}};
  DrawTexture(texture,
              {0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height())},
              corners, tint, space);
}

void DrawContext::FillRect(Rect rect, Color color, Space space) {
  const Vec3 corners[4] = {{rect.x, rect.y},
                           {rect.x + rect.width, rect.y},
                           {rect.x + rect.width, rect.y + rect.height},
                           {rect.x, rect.y + rect.height}};
  Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {ToPixels(corners[i], space), color, {}};
  static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
  backend_.DrawTriangles(nullptr, v, 4, kQuad, 6);
}

void DrawContext::DrawMesh(const MeshData& mesh, const Texture* texture, Color tint, Space space) {
  if (mesh.vertices.empty() || mesh.indices.size() < 3) return;
  // A uv count that differs from the vertex count makes the mesh draw in plain colour, so mesh.uvs
  // is never read past its end.
  bool textured = texture && mesh.uvs.size() == mesh.vertices.size();
  Color color = Multiply(mesh.color, tint);
  scratchVertices_.resize(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    // Mesh uvs run from the texture's bottom-left corner; the backend's from its top-left.
    Vec2 uv = textured ? Vec2{mesh.uvs[i].x, 1 - mesh.uvs[i].y} : Vec2{};
    scratchVertices_[i] = {ToPixels(mesh.vertices[i], space), color, uv};
  }
  scratchIndices_.clear();
  // Drops a trailing partial triangle: 8 indices give 8 / 3 * 3 = 6.
  size_t whole = mesh.indices.size() / 3 * 3;
  for (size_t i = 0; i < whole; ++i) {
    if (mesh.indices[i] >= mesh.vertices.size()) return;  // a broken mesh draws nothing
    scratchIndices_.push_back(static_cast<int>(mesh.indices[i]));
  }
  backend_.DrawTriangles(textured ? texture : nullptr, scratchVertices_.data(),
                         static_cast<int>(scratchVertices_.size()), scratchIndices_.data(),
                         static_cast<int>(scratchIndices_.size()));
}

// Unlike DrawMesh, this converts nothing: callers pass vertices already in pixels, with uvs
// measured from the texture's top.
void DrawContext::DrawTriangles(const Texture* texture, const std::vector<Vertex>& vertices,
                                const std::vector<int>& indices) {
  if (vertices.empty() || indices.empty()) return;
  backend_.DrawTriangles(texture, vertices.data(), static_cast<int>(vertices.size()),
                         indices.data(), static_cast<int>(indices.size()));
}

// Intersecting with the current clip means a nested clip can narrow the drawing area but not widen
// it. Pair each call with PopClip.
void DrawContext::PushClip(Rect pixels) {
  clips_.push_back(Intersect(clips_.back(), pixels));
  backend_.SetClip(&clips_.back());
}

void DrawContext::PopClip() {
  if (clips_.size() > 1) clips_.pop_back();  // the viewport itself stays
  backend_.SetClip(&clips_.back());
}

Rect DrawContext::currentClip() const {
  return clips_.back();
}

}  // namespace eng
