#pragma once
// UiImage ("Image" in content): a sprite stretched over its rectangle, tinted by its colour;
// without a sprite, a plain rectangle of its colour. Filled images show only a part of the sprite
// (progress bars).

#include "engine/prefab/asset.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace eng {

/// Sprite pixels per canvas unit at the native size of a sprite of 100 pixels per unit.
constexpr float kReferencePixelsPerUnit = 100;

class UiImage : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical };

  Asset<Sprite> sprite;         ///< null: a plain rectangle of the colour
  Type type = Type::Simple;     ///< whole sprite, or the filled part only
  bool preserveAspect = false;  ///< Simple: fit the sprite's shape inside the rectangle
  FillMethod fillMethod = FillMethod::Horizontal;  ///< Filled: the axis that fills
  int fillOrigin = 0;    ///< Filled: 0 fills from the left / bottom, 1 from the other end
  float fillAmount = 1;  ///< Filled: 0..1 of the rectangle shown

  void SetSprite(std::shared_ptr<Sprite> s) { sprite = {s ? s->name : std::string(), s}; }
  /// Sizes the rectangle to the sprite's pixels (at kReferencePixelsPerUnit).
  void SetNativeSize();
  /// The part of the rectangle drawn, in local units, and the matching sprite region.
  void DrawnArea(Rect& local, Rect& region) const;
  void Draw(UiDrawArgs& args) override;
  /// A plain rectangle (no sprite) of an opaque colour, upright, over the whole screen.
  bool CoversScreen(float groupAlpha, Vec2 screenPixels) const override;

  static void Reflect(Fields<UiImage>& f);
};

}  // namespace eng
