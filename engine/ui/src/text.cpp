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
  style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * pixelsPerUnit)));
  RectTransform* rt = rectTransform();
  if (wrap && rt) style.wrapWidth = std::max(1, static_cast<int>(rt->rect().width * pixelsPerUnit));
  style.align = static_cast<TextAlignH>(Column(alignment));
  return style;
}

Rect Text::PlaceBlock(Vec2 size) const {
  RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect{};
  float x = r.x + (r.width - size.x) * 0.5f * static_cast<float>(Column(alignment));
  // Rows run from the top: upper, middle, lower.
  float y = r.y + (r.height - size.y) * 0.5f * static_cast<float>(2 - Row(alignment));
  return {x, y, size.x, size.y};
}

const Texture* Text::TextureFor(const TextStyle& style) {
  if (cached_ && cachedText_ == text && cachedStyle_ == style) return texture_.get();
  cached_ = true;
  cachedText_ = text;
  cachedStyle_ = style;
  texture_.reset();
  TextRasterizer* rasterizer = TextRasterizer::Current();
  // Without a font file the font's own error line has said so.
  if (!rasterizer || text.empty() || style.fontPath.empty()) return nullptr;
  Image pixels;
  std::string error;
  if (!rasterizer->Rasterize(text, style, pixels, error)) {
    // Cached as a failure: the line is written once, not every frame.
    Log::Error(LogLine(gameObject()->path(), ": Text: cannot draw \"", text, "\" with ",
                       style.fontPath, ": ", error));
    return nullptr;
  }
  if (!pixels.empty()) texture_ = Texture::FromImage(std::move(pixels), "text");
  return texture_.get();
}

void Text::Draw(UiDrawArgs& args) {
  RectTransform* rt = rectTransform();
  Canvas* canvas = GetComponentInParent<Canvas>();
  if (!rt || !canvas) return;
  Color c = DrawColor(args.groupAlpha);
  float pixelsPerUnit = canvas->scaleFactor();
  const Texture* texture = TextureFor(StyleFor(pixelsPerUnit));
  if (!texture || c.a <= 0) return;
  Vec2 size{texture->width() / pixelsPerUnit, texture->height() / pixelsPerUnit};
  Vec3 corners[4];
  QuadCorners(*rt, PlaceBlock(size), corners);
  Rect region{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  args.context.DrawTexture(*texture, region, corners, c, args.space);
}

}  // namespace eng
