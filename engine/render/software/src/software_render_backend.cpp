/*
 * Draws clipped triangles, clears and reads back pixels on the CPU, in the backend's own screen
 * image or in a render texture whose pixels hang on the texture itself. Callers measure y upwards
 * from the bottom while image rows run downwards from the top, so every entry point that takes
 * positions flips y with the target's height. Choosing a target resets the clip, so a clip has to
 * be set after it. A draw first turns its vertices into target pixels and texels, then sends pairs
 * of triangles that form upright sprites to the rectangle blitter and the rest to the triangle
 * filler.
 */
#include "engine/render/software/software_render_backend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "quad_shape.h"
#include "rectangle_blit.h"
#include "scaled_copies.h"
#include "triangle_rasterizer.h"

namespace eng {
namespace {

// The pixels of a render texture, kept on the texture itself.
class TargetPixels : public Texture::BackendData {
 public:
  Image image;
};

// A render texture's pixels, made (transparent) on first use or when its size changed.
Image& PixelsOf(const RenderTexture& texture) {
  // Data of another type in the slot gives null here and is replaced, whereas UseScaledCopy leaves
  // such data in place.
  auto* data = dynamic_cast<TargetPixels*>(texture.backendData());
  if (!data) {
    auto fresh = std::make_unique<TargetPixels>();
    data = fresh.get();
    texture.SetBackendData(std::move(fresh));
  }
  // A size change starts a new image, so the old contents are dropped and pointers into them go
  // stale.
  if (data->image.width != texture.width() || data->image.height != texture.height()) {
    data->image = Image(std::max(0, texture.width()), std::max(0, texture.height()));
  }
  return data->image;
}

// Out-of-range values are clamped before rounding: 0.5 gives 127.5 and so 128, and 1.7 gives 255.
uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

raster::Rgba8 ToRgba8(Color c) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

}  // namespace

SoftwareRenderBackend::SoftwareRenderBackend(int width, int height)
    : screen_(std::max(0, width), std::max(0, height)) {
  clip_ = TargetRect();
}

Image& SoftwareRenderBackend::TargetImage() {
  return target_ ? PixelsOf(*target_) : screen_;
}

// The result points into the image's storage, so fetch it again after anything that may remake
// that image.
raster::PixelTarget SoftwareRenderBackend::Target() {
  Image& image = TargetImage();
  return {image.rgba.data(), image.width, image.height};
}

raster::PixelRect SoftwareRenderBackend::TargetRect() const {
  return {0, 0, targetWidth(), targetHeight()};
}

void SoftwareRenderBackend::SetTarget(const RenderTexture* target) {
  target_ = target;
  clip_ = TargetRect();
}

// Read from the texture, not its image, so the clip can be worked out before any pixels exist.
int SoftwareRenderBackend::targetWidth() const {
  return target_ ? std::max(0, target_->width()) : screen_.width;
}

int SoftwareRenderBackend::targetHeight() const {
  return target_ ? std::max(0, target_->height()) : screen_.height;
}

void SoftwareRenderBackend::Clear(Color color, const Rect* pixels) {
  raster::PixelRect area = TargetRect();
  if (pixels) {
    // Whole pixels the rectangle touches, as SDL's backend rounds a filled rectangle.
    int x0 = static_cast<int>(std::floor(pixels->x));
    // The upper edge becomes a row counted from the top: with a target 100 high, y 10 and height
    // 20 give rows 70 up to 90.
    int top = targetHeight() - static_cast<int>(std::ceil(pixels->y + pixels->height));
    area = {x0, top, x0 + static_cast<int>(std::ceil(pixels->width)),
            top + static_cast<int>(std::ceil(pixels->height))};
  }
  area = raster::Intersect(raster::Intersect(area, clip_), TargetRect());
  if (area.empty()) return;
  raster::PixelTarget target = Target();
  raster::Rgba8 c = ToRgba8(color);
  const uint8_t pixel[4] = {c.r, c.g, c.b, c.a};
  uint8_t* first = target.Row(area.y0) + 4 * area.x0;
  const size_t rowBytes = static_cast<size_t>(area.x1 - area.x0) * 4;
  // The colour replaces what was there, alpha included; the first row is built pixel by pixel and
  // then copied to the others.
  for (size_t i = 0; i < rowBytes; i += 4) std::memcpy(first + i, pixel, 4);
  for (int y = area.y0 + 1; y < area.y1; ++y) {
    std::memcpy(target.Row(y) + 4 * area.x0, first, rowBytes);
  }
}

void SoftwareRenderBackend::SetClip(const Rect* pixels) {
  if (!pixels) {
    clip_ = TargetRect();
    return;
  }
  // Edges are rounded rather than the size, so clips that share an edge meet without gap or
  // overlap.
  int x0 = static_cast<int>(std::lround(pixels->x));
  int x1 = static_cast<int>(std::lround(pixels->x + pixels->width));
  int y0 = static_cast<int>(std::lround(pixels->y));
  int y1 = static_cast<int>(std::lround(pixels->y + pixels->height));
  const int h = targetHeight();
  clip_ = raster::Intersect({x0, h - y1, x1, h - y0}, TargetRect());
}

void SoftwareRenderBackend::DrawTriangles(const Texture* texture, const Vertex* vertices,
                                          int vertexCount, const int* indices, int indexCount) {
  if (vertexCount <= 0 || indexCount < 3 || clip_.empty()) return;
  raster::TexelSource texels;
  if (texture) {
    const Image& image = texture->isRenderTarget()
                             ? PixelsOf(static_cast<const RenderTexture&>(*texture))
                             : texture->image();
    // Texel coordinates are scaled by the image's size, so a picture that disagrees with its
    // texture is not drawn.
    if (image.empty() || image.width != texture->width() || image.height != texture->height()) {
      return;
    }
    texels = {image.rgba.data(), image.width, image.height};
  }
  const float height = static_cast<float>(targetHeight());
  scratch_.resize(static_cast<size_t>(vertexCount));
  for (int i = 0; i < vertexCount; ++i) {
    const Vertex& v = vertices[i];
    scratch_[i] = {v.position.x, height - v.position.y, v.uv.x * texels.width,
                   v.uv.y * texels.height, ToRgba8(v.color)};
  }
  // Corners snap to whole pixels, as SDL's software renderer snaps them, so that pictures
  // match the ones it made.
  auto snapped = [](raster::RasterVertex v) {
    v.x = std::floor(v.x);
    v.y = std::floor(v.y);
    return v;
  };
  raster::PixelTarget target = Target();
  const raster::TexelSource* source = texture ? &texels : nullptr;
  // Leftover indices that make no full triangle are ignored: 8 indices draw 6.
  const int whole = indexCount / 3 * 3;
  for (int i = 0; i < whole; i += 3) {
    const int* t = indices + i;
    // A bad index drops its own triangle only.
    if (std::min({t[0], t[1], t[2]}) < 0 || std::max({t[0], t[1], t[2]}) >= vertexCount) continue;
    // Two triangles (a, b, c), (a, c, d): maybe an upright sprite.
    raster::RectangleBlit blit;
    // The length test must come before t[3] is read. Corners go in unsnapped because
    // AsRectangleBlit rounds the size itself: 0.2 to 9.9 stays 10 pixels wide, where floored
    // corners would leave 9.
    if (texture && i + 6 <= whole && t[3] == t[0] && t[4] == t[2] && t[5] >= 0 &&
        t[5] < vertexCount &&
        raster::AsRectangleBlit(scratch_[t[0]], scratch_[t[1]], scratch_[t[2]], scratch_[t[5]],
                                blit)) {
      // A fresh copy for each pair, since UseScaledCopy may repoint it and later triangles still
      // need the full picture.
      raster::TexelSource from = texels;
      if (raster::UseScaledCopy(*texture, from, blit)) ++scaledCopyDraws_;
      raster::BlitRectangle(target, clip_, from, blit, offsets_);
      // With the loop's own step this passes both triangles.
      i += 3;
      continue;
    }
    raster::FillTriangle(target, clip_, snapped(scratch_[t[0]]), snapped(scratch_[t[1]]),
                         snapped(scratch_[t[2]]), source);
  }
}

bool SoftwareRenderBackend::ReadPixels(Rect pixels, Image& out) {
  PixelBox box;
  if (!PixelBoxInTarget(pixels, targetWidth(), targetHeight(), box)) return false;
  const int x = box.x, y = box.y, w = box.width, h = box.height;
  const Image& image = TargetImage();
  out = Image(w, h);
  // Row 0 of out is the top row of the box, so the copied picture is not upside down.
  const int top = targetHeight() - (y + h);
  for (int row = 0; row < h; ++row) {
    std::memcpy(out.At(0, row), image.At(x, top + row), static_cast<size_t>(w) * 4);
  }
  return true;
}

}  // namespace eng
