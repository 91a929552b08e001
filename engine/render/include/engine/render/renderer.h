#pragma once
// Renderer: a component that draws itself in the scene's sorted draw list. Every camera whose
// culling mask holds the object's layer draws it. The list is sorted by sorting layer (see
// SortingLayers), then by order in layer, then farther z first, then creation order; world
// renderers and camera-space canvases take part in the same list. Screen overlays (overlay
// canvases) are left out of every camera's list: they are drawn once on the screen after all
// cameras, sorted among themselves the same way, so no world object ever covers them.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/draw_context.h"
#include "engine/scene/component.h"

namespace eng {

class Renderer : public Component {
 public:
  std::string sortingLayerName = "Default";  ///< layer of SortingLayers
  int sortingOrder = 0;                      ///< order within the layer, higher in front

  template <class C>
  static void Reflect(C& f) {
    f.Add("sortingLayerName", &Renderer::sortingLayerName);
    f.Add("sortingOrder", &Renderer::sortingOrder);
  }

  /// Draws for the camera of the context; called only while active and enabled.
  virtual void Draw(DrawContext& context) = 0;
  /// Depth used to break ties of layer and order (farther first); world z by default.
  virtual float sortDepth() const;
  /// Drawn in the overlay pass, on the screen after every camera, instead of by cameras.
  virtual bool drawsOverlay() const { return false; }
  /// An overlay that will paint every pixel of a screen of this size with an opaque colour,
  /// whatever is under it (the screen covered for a level change): nothing drawn on the
  /// screen before it can show, so the render service leaves it out.
  virtual bool CoversScreen(Vec2 /*screenPixels*/) { return false; }
  /// Creation sequence, the last tie-break.
  uint64_t sequence() const { return sequence_; }

 protected:
  // Join and leave the draw list; a derived class that overrides them calls these too.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderService;

  uint64_t sequence_ = 0;
  // Place in RenderService's list while listed there: joining and leaving the list on every
  // level load then needs no lookup table. The service checks it before trusting it.
  size_t drawListSlot_ = 0;
};

}  // namespace eng
