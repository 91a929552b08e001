#pragma once
// RenderService: the scene's drawing. In FramePhase::Render it renders every active camera in
// rising depth into its target, then the overlay pass (screen overlays, in sorting order, on
// top of whatever the cameras drew), and presents the screen. It knows the renderers and cameras
// that are active and enabled (they add themselves), and the backend the platform gave it.
// Without a backend (tests of game logic) nothing is drawn.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"

namespace eng {

class RenderService : public SceneService {
 public:
  explicit RenderService(Scene& scene);
  ~RenderService() override;

  /// The backend to draw with, owned by the platform; null stops drawing. Without drawsFrames
  /// the frames are not drawn, and only what code renders itself is (RenderCamera into a
  /// texture, ReadPixels): headless runs that need no screen but still take pictures.
  void SetBackend(RenderBackend* backend, bool drawsFrames = true) {
    backend_ = backend;
    drawsFrames_ = drawsFrames;
  }
  RenderBackend* backend() const { return backend_; }

  /// Renders every camera, then presents the screen (what the Render phase does).
  void RenderFrame();
  /// Renders one camera into its target now.
  void RenderCamera(const Camera& camera);
  /// Reads a rectangle (pixels from the bottom left) of a target (null: the screen) as it is
  /// now. False, with out empty, when there is no backend or the rectangle leaves the target.
  bool ReadPixels(const RenderTexture* target, Rect pixels, Image& out);

  /// The renderers the camera would draw, in drawing order (screen overlays are not among
  /// them).
  std::vector<Renderer*> SortedFor(const Camera& camera) const;
  /// The screen overlays of the overlay pass, in drawing order.
  std::vector<Renderer*> SortedOverlays() const;
  const std::vector<Camera*>& cameras() const { return cameras_; }
  /// Frames rendered so far.
  int64_t framesRendered() const { return framesRendered_; }

  // Kept by Renderer and Camera as they are enabled and disabled.
  uint64_t Add(Renderer* renderer);
  void Remove(Renderer* renderer);
  void Add(Camera* camera);
  void Remove(Camera* camera);

 private:
  // Active, enabled renderers that pass keep, in drawing order.
  std::vector<Renderer*> Sorted(const std::function<bool(const Renderer&)>& keep) const;
  // Whether the renderer is in renderers_, at the place it remembers.
  bool Lists(const Renderer* renderer) const;

  Scene& scene_;
  RenderBackend* backend_ = nullptr;
  bool drawsFrames_ = true;
  std::vector<Renderer*> renderers_;  // each knows its own place in here (drawListSlot_)
  std::vector<Camera*> cameras_;
  uint64_t nextSequence_ = 1;
  int64_t framesRendered_ = 0;
  int systemId_ = 0;
};

}  // namespace eng
