#include "scaled_copies.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng::raster {
namespace {

struct CopyKey {
  uint64_t version = 0;  // of the texture's pixels
  PixelRect region;
  int width = 0;
  int height = 0;

  bool operator==(const CopyKey&) const = default;
};

class ScaledCopy : public Texture::BackendData {
 public:
  CopyKey made;       // what rgba holds; version 0 when nothing
  CopyKey lastAsked;  // the draw before, made only when asked for twice in a row
  std::vector<uint8_t> rgba;
  bool opaque = false;
};

bool AllOpaque(const std::vector<uint8_t>& rgba) {
  for (size_t i = 3; i < rgba.size(); i += 4) {
    if (rgba[i] != 255) return false;
  }
  return true;
}

}  // namespace

bool UseScaledCopy(const Texture& texture, TexelSource& source, RectangleBlit& blit) {
  const int width = blit.pixels.x1 - blit.pixels.x0;
  const int height = blit.pixels.y1 - blit.pixels.y0;
  const int64_t texels =
      static_cast<int64_t>(blit.texels.x1 - blit.texels.x0) * (blit.texels.y1 - blit.texels.y0);
  const int64_t pixels = static_cast<int64_t>(width) * height;
  if (texture.isRenderTarget() || texels < kScaledCopyMinTexels || pixels >= texels || width <= 0 ||
      height <= 0) {
    return false;
  }
  // The slot may hold another backend's data when one texture is drawn by two backends: that
  // one keeps it.
  auto* copy = dynamic_cast<ScaledCopy*>(texture.backendData());
  // A picture's very first draw is most often the first of many at that size (a new level's
  // background as the fade uncovers it), and making the copy then costs less than drawing from
  // the picture itself: the frame that shows a new level does not pay for the whole picture.
  bool firstDraw = false;
  if (!copy) {
    if (texture.backendData()) return false;
    auto fresh = std::make_unique<ScaledCopy>();
    copy = fresh.get();
    texture.SetBackendData(std::move(fresh));
    firstDraw = true;
  }
  const CopyKey key{texture.version(), blit.texels, width, height};
  if (!(copy->made == key)) {
    const bool askedBefore = copy->lastAsked == key;
    copy->lastAsked = key;
    // A size that changes every frame (a picture zooming) is drawn from the texture itself.
    if (!askedBefore && !firstDraw) return false;
    SampleRegion(source, blit.texels, width, height, copy->rgba);
    copy->opaque = AllOpaque(copy->rgba);
    copy->made = key;
  }
  source = {copy->rgba.data(), width, height, copy->opaque};
  blit.texels = {0, 0, width, height};
  return true;
}

}  // namespace eng::raster
