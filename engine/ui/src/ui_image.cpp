/*
 * Draws a sprite, or a plain tinted rectangle when no sprite is set, as one quad. DrawnArea serves
 * both Draw and CoversScreen: it works out which part of the rectangle is painted and which part
 * of the sprite belongs there. CoversScreen then tells whether a plain opaque image hides the
 * whole screen.
 */
#include "engine/ui/ui_image.h"

#include "engine/prefab/enum_codec.h"

#include "engine/ui/rect_transform.h"

namespace eng {

template <>
struct EnumNames<UiImage::Type> {
  static constexpr std::pair<const char*, UiImage::Type> kNames[] = {
      {"Simple", UiImage::Type::Simple}, {"Filled", UiImage::Type::Filled}};
};
template <>
struct FieldCodec<UiImage::Type> : EnumByName<UiImage::Type> {};

template <>
struct EnumNames<UiImage::FillMethod> {
  static constexpr std::pair<const char*, UiImage::FillMethod> kNames[] = {
      {"Horizontal", UiImage::FillMethod::Horizontal}, {"Vertical", UiImage::FillMethod::Vertical}};
};
template <>
struct FieldCodec<UiImage::FillMethod> : EnumByName<UiImage::FillMethod> {};

void UiImage::Reflect(Fields<UiImage>& f) {
  Graphic::Reflect(f);
  f.Add("sprite", &UiImage::sprite);
  f.Add("type", &UiImage::type);
  f.Add("preserveAspect", &UiImage::preserveAspect);
  f.Add("fillMethod", &UiImage::fillMethod);
  f.Add("fillOrigin", &UiImage::fillOrigin);
  f.Add("fillAmount", &UiImage::fillAmount);
}

namespace {
const Texture& WhitePixel() {
  static const uint8_t white[4] = {255, 255, 255, 255};
  // Made on first use and shared by the images without a sprite; being white, it leaves the colour
  // to the tint.
  static std::shared_ptr<Texture> texture = Texture::FromPixels(1, 1, white, "ui white");
  return *texture;
}
}  // namespace

void UiImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  Sprite* s = sprite.get();
  if (!rt || !s || s->pixelsPerUnit <= 0) return;
  // A sprite with twice the reference density gets half a unit per pixel, so it comes out half as
  // large.
  float unitsPerPixel = kReferencePixelsPerUnit / s->pixelsPerUnit;
  // Brings the anchors to one point, so that the size set next does not stretch with the parent.
  rt->SetAnchors(rt->anchorMin(), rt->anchorMin());
  rt->SetSizeDelta({s->rect.width * unitsPerPixel, s->rect.height * unitsPerPixel});
}

void UiImage::DrawnArea(Rect& local, Rect& region) const {
  RectTransform* rt = rectTransform();
  local = rt ? rt->rect() : Rect{};
  Sprite* s = sprite.get();
  region = s ? s->rect : Rect{0, 0, 1, 1};
  if (type == Type::Simple && preserveAspect && s && s->rect.width > 0 && s->rect.height > 0 &&
      local.width > 0 && local.height > 0) {
    float spriteAspect = s->rect.width / s->rect.height;
    // The axis with room to spare is cut and the rest centred: a square sprite in a 200 by 100
    // rectangle is drawn 100 wide, starting 50 in.
    if (local.width / local.height > spriteAspect) {
      float w = local.height * spriteAspect;
      local.x += (local.width - w) * 0.5f;
      local.width = w;
    } else {
      float h = local.width / spriteAspect;
      local.y += (local.height - h) * 0.5f;
      local.height = h;
    }
  }
  if (type == Type::Filled) {
    float amount = Clamp01(fillAmount);
    if (fillMethod == FillMethod::Horizontal) {
      // Both areas lose the same share, so the picture is uncovered and not squeezed: a fill of
      // 0.25 on a width of 200 cuts 150. Origin 1 moves both starts past the cut and so keeps the
      // right-hand part.
      float cut = local.width * (1 - amount);
      float cutRegion = region.width * (1 - amount);
      local.width -= cut;
      region.width -= cutRegion;
      if (fillOrigin == 1) {
        local.x += cut;
        region.x += cutRegion;
      }
    } else {
      // Sprite regions count rows from the top, the rectangle from the bottom.
      float cut = local.height * (1 - amount);
      float cutRegion = region.height * (1 - amount);
      local.height -= cut;
      region.height -= cutRegion;
      // Origin 1 fills from the top: the rectangle's lower edge rises while the region keeps its
      // first rows. Filling from the bottom skips those rows instead.
      if (fillOrigin == 1) {
        local.y += cut;
      } else {
        region.y += cutRegion;
      }
    }
  }
}

bool UiImage::CoversScreen(float groupAlpha, Vec2 screenPixels) const {
  RectTransform* rt = rectTransform();
  // Answers false when in doubt: a sprite may have see-through pixels, and a partial fill leaves a
  // gap.
  if (!rt || sprite.get() || type != Type::Simple) return false;
  if (DrawColor(groupAlpha).a < 1) return false;
  Rect local;
  Rect region;
  DrawnArea(local, region);
  if (local.width <= 0 || local.height <= 0) return false;
  Vec3 c[4];
  QuadCorners(*rt, local, c);
  // Overlay canvas units are screen pixels. Upright: bottom, right, top and left edges
  // straight; and beyond every edge of the screen.
  const bool upright = c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x;
  // Corner 0 is the lower left and corner 2 the upper right; with straight edges these two settle
  // the question.
  return upright && c[0].x <= 0 && c[0].y <= 0 && c[2].x >= screenPixels.x &&
         c[2].y >= screenPixels.y;
}

void UiImage::Draw(UiDrawArgs& args) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Color c = DrawColor(args.groupAlpha);
  if (c.a <= 0) return;
  Rect local;
  Rect region;
  DrawnArea(local, region);
  if (local.width <= 0 || local.height <= 0) return;
  Vec3 corners[4];
  QuadCorners(*rt, local, corners);
  Sprite* s = sprite.get();
  // A sprite whose texture is absent draws nothing; the white rectangle is for images with no
  // sprite.
  if (s && s->texture) {
    args.context.DrawTexture(*s->texture, region, corners, c, args.space);
  } else if (!s) {
    args.context.DrawTexture(WhitePixel(), {0, 0, 1, 1}, corners, c, args.space);
  }
}

}  // namespace eng
