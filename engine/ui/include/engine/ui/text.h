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
  /// Rasterizes upcoming at the next draw, beside the string shown, in the style the text draws
  /// in, and keeps it: when text is later set to it, the first draw finds the pixels ready (a
  /// level's name made while the screen covers, rather than in the first frame of the level).
  /// Only the last string prepared is kept; one that is never shown costs its texture until
  /// the next.
  void Prepare(const std::string& upcoming);

  static void Reflect(Fields<Text>& f);

 private:
  /// The cached texture for this style, rasterized again when it changed; null when empty.
  const Texture* TextureFor(const TextStyle& style);

  /// The pixels of one string in one style, or a failure to make them (null texture).
  struct Rasterized {
    std::shared_ptr<Texture> texture;
    std::string text;
    TextStyle style;
    bool valid = false;
  };
  /// Rasterizes text in style; an error is logged once, here.
  Rasterized Rasterize(const std::string& text, const TextStyle& style) const;
  /// Makes prepared_ for upcoming_ in style, unless it or current_ already is.
  void RasterizeUpcoming(const TextStyle& style);

  Rasterized current_;
  Rasterized prepared_;
  std::string upcoming_;
  bool preparing_ = false;
};

}  // namespace eng
