#pragma once
// Text: a string drawn in one of the named Fonts inside its rectangle, wrapped at the rectangle's
// width and placed by one of nine alignments. The string is rasterized at the canvas's pixel
// scale (crisp on every screen) and the texture is kept until the string, font, size, width or
// alignment changes; colour and alpha are applied as a tint and cost nothing.

#include <memory>
#include <string>

#include "engine/ui/fonts.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_rasterizer.h"

namespace eng {

class Texture;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  std::string text;                              ///< UTF-8
  FontName font;                                 ///< a name of Fonts, "body" unless set
  int fontSize = 40;                             ///< canvas units (pixels at scale 1)
  TextAnchor alignment = TextAnchor::UpperLeft;  ///< where the text block sits in the rectangle
  bool wrap = true;                              ///< break lines at the rectangle's width

  /// The rasterizer's request for the current fields at this pixel scale.
  TextStyle StyleFor(float pixelsPerUnit) const;
  /// Where a block of the given size (local units) sits inside the rectangle.
  Rect PlaceBlock(Vec2 blockSize) const;
  void Draw(UiDrawArgs& args) override;

  static void Reflect(Fields<Text>& f);

 private:
  /// The cached texture for this style, rasterized again when it changed; null when empty.
  const Texture* TextureFor(const TextStyle& style);

  std::shared_ptr<Texture> texture_;
  std::string cachedText_;
  TextStyle cachedStyle_;
  bool cached_ = false;
};

}  // namespace eng
