#pragma once
// Graphic: the base of everything the canvas draws (images, texts). A graphic fills its
// RectTransform's rectangle; with raycastTarget it also catches the pointer there.

#include "engine/prefab/component_registry.h"
#include "engine/render/draw_context.h"

namespace eng {

class RectTransform;
class Canvas;

/// What a graphic draws with: the context of the camera, the space its world corners are
/// given in (pixels for an overlay canvas) and the alpha of the canvas groups above it.
struct UiDrawArgs {
  DrawContext& context;
  Space space;
  float groupAlpha = 1;  ///< 0..1
};

class Graphic : public Component {
 public:
  Color color = Color::White();  ///< tint of the whole graphic, alpha included
  bool raycastTarget = true;     ///< catches the pointer over its rectangle
  /// Multiplied into color as it is drawn; buttons set it to show their state.
  Color tint = Color::White();

  template <class C>
  static void Reflect(Fields<C>& f) {
    f.Add("color", &Graphic::color);
    f.Add("raycastTarget", &Graphic::raycastTarget);
  }

  /// The rectangle it fills; null when the object has a plain Transform.
  RectTransform* rectTransform() const;
  /// color times tint, with the groups' alpha.
  Color DrawColor(float groupAlpha) const;
  /// The pointer at these screen pixels is over the graphic.
  virtual bool Raycast(Vec2 pixels) const;
  virtual void Draw(UiDrawArgs& args) = 0;
  /// Drawn now in an overlay with these groups' alpha, it would paint every pixel of a screen
  /// of this size with an opaque colour.
  virtual bool CoversScreen(float /*groupAlpha*/, Vec2 /*screenPixels*/) const { return false; }
};

/// Corners of a RectTransform's rectangle in the order the draw context takes them:
/// bottom-left, bottom-right, top-right, top-left.
void QuadCorners(const RectTransform& rt, Rect local, Vec3 (&out)[4]);

}  // namespace eng
