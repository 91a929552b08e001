#pragma once
// Canvas: the root of a tree of interface elements drawn in screen space. The canvas sizes and
// places its own RectTransform so that it covers the whole screen: its rectangle is the screen
// in canvas units (pixels divided by the scale factor), centred on its pivot.
//
// Overlay canvases draw on top of the world and map canvas units straight to pixels: they are
// drawn in the render service's overlay pass, after every camera, sorted among themselves by
// sorting layer and order, so no world renderer covers them whatever its order. Camera
// canvases stand planeDistance in front of a camera, sized to fill its view, and sort with
// the world's sprites by sorting layer and order.

#include "engine/core/math.h"
#include "engine/prefab/component_registry.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace eng {

class RectTransform;

class Canvas : public Renderer {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;  ///< where the canvas stands
  Ref<Camera> worldCamera;       ///< camera mode: the camera it faces; null: the main one
  float planeDistance = 100;     ///< world units in front of the camera (camera mode)
  bool overrideSorting = false;  ///< a nested canvas sorts by its own layer and order

  /// The canvas at the top of this one's chain of canvases (itself for a root canvas).
  Canvas* rootCanvas() const;
  bool isRootCanvas() const;
  /// Sorts by its own layer and order: a root canvas, or a nested one with overrideSorting.
  bool sortsOnItsOwn() const { return isRootCanvas() || overrideSorting; }
  /// Pixels per canvas unit, from the CanvasScaler on the canvas (1 without one).
  float scaleFactor() const;
  RectTransform* rectTransform() const;

  /// Re-reads the screen size and scaler and places the root rectangle. A root canvas does
  /// this every frame before input and before drawing.
  void Refresh();

  /// A world point under this canvas to screen pixels from the bottom left, and back (the
  /// point returned lies on the canvas plane).
  Vec2 WorldToScreen(Vec3 world) const;
  Vec3 ScreenToWorld(Vec2 pixels) const;

  /// The camera a camera-mode canvas stands before (null in overlay mode or without one).
  Camera* camera() const;

  /// Draws the canvas's tree: an overlay canvas in the overlay pass, a camera canvas for its
  /// own camera.
  void Draw(DrawContext& context) override;
  /// A canvas that sorts on its own under an overlay root.
  bool drawsOverlay() const override;
  /// An overlay canvas whose own graphic (the one on the canvas's object, drawn before any of
  /// its children) paints the whole screen opaquely. Lays the canvases out first, as drawing
  /// does, so that what is checked is what will be drawn.
  bool CoversScreen(Vec2 screenPixels) override;

  static void Reflect(Fields<Canvas>& f);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int64_t laidOutFrame_ = -1;  // the frame the tree was last laid out in for drawing
};

}  // namespace eng
