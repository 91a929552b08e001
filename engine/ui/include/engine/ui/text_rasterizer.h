#pragma once
// TextRasterizer: turns a string into pixels. The desktop build installs one on SDL2_ttf
// (ttf_text_rasterizer.h); the layout and drawing of texts above it is portable.

#include <memory>
#include <string>

#include "engine/render/image.h"

namespace eng {

enum class TextAlignH { Left, Center, Right };

struct TextStyle {
  std::string fontPath;                 ///< a TrueType file
  int pixelSize = 14;                   ///< glyph size in pixels
  int wrapWidth = 0;                    ///< pixels a line may take before it wraps; 0: no wrapping
  TextAlignH align = TextAlignH::Left;  ///< placement of wrapped lines against each other
  bool operator==(const TextStyle&) const = default;
};

class TextRasterizer {
 public:
  virtual ~TextRasterizer() = default;
  /// White glyphs on transparent pixels (drawn tinted). False with error set on failure; an
  /// empty string gives an empty image and true.
  virtual bool Rasterize(const std::string& utf8, const TextStyle& style, Image& out,
                         std::string& error) = 0;
  /// Pixels the string takes across on one line in this style (wrapWidth aside); 0 when it
  /// cannot be drawn. This rasterizes it; a backend that can measure without drawing does.
  virtual int Width(const std::string& utf8, const TextStyle& style);

  /// The rasterizer texts use; null until a backend installs one (texts then draw nothing).
  static TextRasterizer* Current();
  static void Install(std::shared_ptr<TextRasterizer> rasterizer);
};

}  // namespace eng
