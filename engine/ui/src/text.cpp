/*
 * Draws a component's string as one textured quad, using whichever rasterizer has been installed.
 * Draw derives a style from the canvas scale, fetches the texture for that style and string, and
 * places it in the rectangle by the anchor. Two cached results carry the work from frame to frame:
 * the one on show and one made ahead through Prepare. A cached result counts only while its string
 * and style both match, so a change of text, size, wrap width or scale rasterizes anew.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/prefab/enum_codec.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace eng {

template <>
struct EnumNames<TextAnchor> {
  static constexpr std::pair<const char*, TextAnchor> kNames[] = {
      {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
      {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
      {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
      {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
      {"LowerRight", TextAnchor::LowerRight}};
};
template <>
struct FieldCodec<TextAnchor> : EnumByName<TextAnchor> {};

namespace {
std::shared_ptr<TextRasterizer>& Installed() {
  static std::shared_ptr<TextRasterizer> rasterizer;
  return rasterizer;
}

// Reads the anchor as a 3 by 3 grid stored row by row: value 5 gives column 2 here and row 1 in
// Row. The order of the enumerators must keep that layout.
int Column(TextAnchor a) {
  return static_cast<int>(a) % 3;
}
int Row(TextAnchor a) {
  return static_cast<int>(a) / 3;
}
}  // namespace

TextRasterizer* TextRasterizer::Current() {
  return Installed().get();
}

// Measures by rasterizing the whole string and taking the picture's width, so a call costs a full
// drawing. Wrapping is switched off in a copy of the style, and a failure measures 0.
int TextRasterizer::Width(const std::string& utf8, const TextStyle& style) {
  TextStyle line = style;
  line.wrapWidth = 0;
  Image pixels;
  std::string error;
  return Rasterize(utf8, line, pixels, error) ? pixels.width : 0;
}

void TextRasterizer::Install(std::shared_ptr<TextRasterizer> rasterizer) {
  Installed() = std::move(rasterizer);
}

void Text::Reflect(Fields<Text>& f) {
  Graphic::Reflect(f);
  f.Add("text", &Text::text);
  f.Add("font", &Text::font);
  f.Add("fontSize", &Text::fontSize);
  f.Add("alignment", &Text::alignment);
  f.Add("wrap", &Text::wrap);
}

TextStyle Text::StyleFor(float pixelsPerUnit) const {
  TextStyle style;
  style.fontPath = Fonts::PathOf(font.name);
  // At least one pixel: a fontSize of 14 at scale 1.5 asks for 21, and a tiny scale still gives 1.
  style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * pixelsPerUnit)));
  RectTransform* rt = rectTransform();
  if (wrap && rt) style.wrapWidth = std::max(1, static_cast<int>(rt->rect().width * pixelsPerUnit));
  style.align = static_cast<TextAlignH>(Column(alignment));
  return style;
}

Rect Text::PlaceBlock(Vec2 size) const {
  RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect{};
  // Half the free space times column 0, 1 or 2: a block 40 wide in a rectangle 100 wide starts 0,
  // 30 or 60 from the left.
  float x = r.x + (r.width - size.x) * 0.5f * static_cast<float>(Column(alignment));
  // Rows run from the top: upper, middle, lower.
  float y = r.y + (r.height - size.y) * 0.5f * static_cast<float>(2 - Row(alignment));
  return {x, y, size.x, size.y};
}

Text::Rasterized Text::Rasterize(const std::string& string, const TextStyle& style) const {
  // Already marked valid, so the early returns below are cached as well and not tried again until
  // the string or style changes.
  Rasterized made{nullptr, string, style, true};
  TextRasterizer* rasterizer = TextRasterizer::Current();
  // Without a font file the font's own error line has said so.
  if (!rasterizer || string.empty() || style.fontPath.empty()) return made;
  Image pixels;
  std::string error;
  if (!rasterizer->Rasterize(string, style, pixels, error)) {
    // Kept as a failure: the line is written once, not every frame.
    Log::Error(LogLine(gameObject()->path(), ": Text: cannot draw \"", string, "\" with ",
                       style.fontPath, ": ", error));
    return made;
  }
  if (!pixels.empty()) made.texture = Texture::FromImage(std::move(pixels), "text");
  return made;
}

const Texture* Text::TextureFor(const TextStyle& style) {
  if (current_.valid && current_.text == text && current_.style == style) {
    return current_.texture.get();
  }
  if (prepared_.valid && prepared_.text == text && prepared_.style == style) {
    current_ = std::move(prepared_);
  } else {
    current_ = Rasterize(text, style);
  }
  // Cleared in both cases: a prepared string that was not the next one shown is dropped.
  prepared_ = {};
  return current_.texture.get();
}

void Text::Prepare(const std::string& upcoming) {
  // Only notes the request; the drawing waits for Draw, where the canvas scale and so the style
  // are known.
  upcoming_ = upcoming;
  preparing_ = true;
}

void Text::RasterizeUpcoming(const TextStyle& style) {
  preparing_ = false;
  if (prepared_.valid && prepared_.text == upcoming_ && prepared_.style == style) return;
  if (current_.valid && current_.text == upcoming_ && current_.style == style) return;
  prepared_ = Rasterize(upcoming_, style);
}

void Text::Draw(UiDrawArgs& args) {
  RectTransform* rt = rectTransform();
  Canvas* canvas = GetComponentInParent<Canvas>();
  if (!rt || !canvas) return;
  Color c = DrawColor(args.groupAlpha);
  float pixelsPerUnit = canvas->scaleFactor();
  const TextStyle style = StyleFor(pixelsPerUnit);
  const Texture* texture = TextureFor(style);
  // After the frame's own string, so that the frame that asked for it does not pay for it too.
  if (preparing_) RasterizeUpcoming(style);
  // Tested after the preparing above, so text that is empty or faded out now can still get its
  // next string ready.
  if (!texture || c.a <= 0) return;
  // Back from pixels to canvas units: a texture 300 wide at scale 1.5 covers 200 units.
  Vec2 size{texture->width() / pixelsPerUnit, texture->height() / pixelsPerUnit};
  Vec3 corners[4];
  QuadCorners(*rt, PlaceBlock(size), corners);
  Rect region{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  args.context.DrawTexture(*texture, region, corners, c, args.space);
}

}  // namespace eng
