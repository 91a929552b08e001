#pragma once
// DrawContext: what a renderer (world sprite, mesh, the interface canvas) is handed to draw
// itself with, for one camera. World-space coordinates go through that camera; screen-space
// coordinates are pixels of the camera's target from its bottom-left corner. The overlay pass,
// drawn on the screen after every camera, has no camera: there world units are screen pixels.

#include <vector>

#include "engine/core/math.h"
#include "engine/core/mesh_data.h"
#include "engine/render/render_backend.h"
#include "engine/render/texture.h"

namespace eng {

class Camera;

enum class Space { World, Screen };

class DrawContext {
 public:
  /// camera null: the overlay pass on the screen.
  DrawContext(RenderBackend& backend, const Camera* camera);

  /// The camera drawn for; null in the overlay pass.
  const Camera* camera() const { return camera_; }
  RenderBackend& backend() { return backend_; }
  /// Pixels of the target for a point in space.
  Vec2 ToPixels(Vec3 point, Space space) const;

  /// Draws region (texture pixels from its top-left corner) into the quad whose corners are,
  /// in order, bottom-left, bottom-right, top-right, top-left; tint multiplies every pixel,
  /// its alpha included.
  void DrawTexture(const Texture& texture, Rect region, const Vec3 (&corners)[4], Color tint,
                   Space space);
  /// The whole texture into an upright rectangle of the given space.
  void DrawTexture(const Texture& texture, Rect target, Color tint, Space space = Space::Screen);
  void FillRect(Rect rect, Color color, Space space = Space::Screen);
  /// A triangle mesh; its vertices are world units unless space says pixels. Its colour
  /// multiplies the texture (null: plain colour) and then tint.
  void DrawMesh(const MeshData& mesh, const Texture* texture = nullptr, Color tint = Color::White(),
                Space space = Space::World);
  /// Already-projected triangles in target pixels (particles, polylines, text runs).
  void DrawTriangles(const Texture* texture, const std::vector<Vertex>& vertices,
                     const std::vector<int>& indices);

  /// Clips the next draws to a pixel rectangle, intersected with the clip already in force.
  void PushClip(Rect pixels);
  void PopClip();
  /// The clip in force, or the whole target.
  Rect currentClip() const;

 private:
  RenderBackend& backend_;
  const Camera* camera_;
  std::vector<Rect> clips_;
  std::vector<Vertex> scratchVertices_;
  std::vector<int> scratchIndices_;
};

}  // namespace eng
