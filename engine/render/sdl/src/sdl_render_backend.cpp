/*
 * Draws the engine's triangles, clears, clips and read-backs through an SDL_Renderer that the
 * caller owns. Textures pass through Prepare, which creates or refreshes an SDL copy and keeps it
 * on the engine texture as backend data. Coordinates arrive with y counted from the bottom, so
 * each operation flips them using the height of the current target. DrawTriangles sends plain
 * textured quads down a rectangle-copy path and the rest to SDL's geometry call. A shared alive
 * token tells cached textures whether the backend that made them still exists.
 */
#include "engine/render/sdl/sdl_render_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace eng {
namespace {

// The SDL texture behind one of our textures, on one renderer.
class SdlTextureData : public Texture::BackendData {
 public:
  SdlTextureData(SDL_Renderer* owner, std::weak_ptr<bool> alive, SDL_Texture* texture)
      : owner_(owner), alive_(std::move(alive)), texture_(texture) {}
  ~SdlTextureData() override {
    // SDL frees a renderer's textures with it; only free ours while it still exists.
    if (!alive_.expired()) SDL_DestroyTexture(texture_);
  }
  // The pointer alone is not enough: a later renderer could be allocated at the same address, so
  // the token must be live too.
  bool Belongs(SDL_Renderer* r) const { return owner_ == r && !alive_.expired(); }

  SDL_Renderer* owner_;
  std::weak_ptr<bool> alive_;
  SDL_Texture* texture_;
  uint64_t version = 0;
  int width = 0;
  int height = 0;
};

// Out-of-range values are clamped before rounding: 1.5 gives 255, and 0.5 gives 127.5, which
// rounds to 128.
Uint8 ToByte(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// A quad drawn as an SDL copy: destination rectangle, rotation and flips.
struct QuadCopy {
  SDL_FRect dst;
  SDL_Rect src;
  double angle = 0;  // degrees clockwise on the screen
  int flip = SDL_FLIP_NONE;
};

// Sprites are rectangles (maybe rotated or mirrored) with one colour. SDL copies those much
// faster than it rasterises triangles, in the software renderer above all; this recognises
// them. xy are SDL coordinates (rows from the top) of the corners bottom-left, bottom-right,
// top-right, top-left.
bool AsRectangleCopy(const float* xy, const Vertex* v, const int* indices, int indexCount,
                     int textureWidth, int textureHeight, QuadCopy& out) {
  // Only this exact index order is accepted, since the tests below take corners 0 to 3 in the
  // order bottom-left, bottom-right, top-right, top-left.
  static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
  if (indexCount != 6 || !std::equal(indices, indices + 6, kQuad)) return false;
  for (int i = 1; i < 4; ++i) {
    if (!(v[i].color == v[0].color)) return false;
  }
  float e1x = xy[2] - xy[0], e1y = xy[3] - xy[1];  // along the bottom edge
  float e2x = xy[6] - xy[0], e2y = xy[7] - xy[1];  // up the left edge
  float w = std::sqrt(e1x * e1x + e1y * e1y);
  float h = std::sqrt(e2x * e2x + e2y * e2y);
  // An edge of almost no length has no usable direction for the angle.
  if (w < 1e-3f || h < 1e-3f) return false;
  // The slack grows with the quad. At 20 by 10 it is 0.3 pixels for the fourth corner, and the dot
  // product of the edges may reach 0.3 * 30 = 9 before the corner stops counting as square.
  const float tolerance = 0.01f * (w + h);
  if (std::fabs(xy[4] - (xy[2] + e2x)) > tolerance ||
      std::fabs(xy[5] - (xy[3] + e2y)) > tolerance ||
      std::fabs(e1x * e2x + e1y * e2y) > tolerance * (w + h)) {
    return false;
  }
  // uvs must be an upright region of the texture.
  if (v[0].uv.x != v[3].uv.x || v[1].uv.x != v[2].uv.x || v[0].uv.y != v[1].uv.y ||
      v[2].uv.y != v[3].uv.y) {
    return false;
  }
  int flip = SDL_FLIP_NONE;
  // Upright on the screen, the left edge goes up (negative y) from the bottom edge's
  // direction; the other way round the quad is mirrored top to bottom.
  if (e1x * e2y - e1y * e2x > 0) flip ^= SDL_FLIP_VERTICAL;
  float u0 = v[0].uv.x, u1 = v[1].uv.x, vBottom = v[0].uv.y, vTop = v[3].uv.y;
  if (u0 > u1) {
    std::swap(u0, u1);
    flip ^= SDL_FLIP_HORIZONTAL;
  }
  // The flips are toggled with XOR, so a quad mirrored in both position and uv ends up unflipped.
  if (vTop > vBottom) {
    std::swap(vTop, vBottom);
    flip ^= SDL_FLIP_VERTICAL;
  }
  // Each edge is rounded on its own and the size is their difference, so neighbouring regions meet
  // without gap or overlap. With 64 texels, u from 0.25 to 0.5 gives columns 16 to 32, a width of
  // 16.
  auto px = [](float t, int size) { return static_cast<int>(std::lround(t * size)); };
  out.src = {px(u0, textureWidth), px(vTop, textureHeight),
             px(u1, textureWidth) - px(u0, textureWidth),
             px(vBottom, textureHeight) - px(vTop, textureHeight)};
  // A region that rounds to no texels is left to the triangle path.
  if (out.src.w <= 0 || out.src.h <= 0) return false;
  // SDL rotates about the centre of dst, so the unrotated rectangle is placed around the midpoint
  // of the quad's diagonal.
  float cx = (xy[0] + xy[4]) / 2, cy = (xy[1] + xy[5]) / 2;
  out.dst = {cx - w / 2, cy - h / 2, w, h};
  out.angle = std::atan2(e1y, e1x) * 180.0 / 3.14159265358979323846;
  if (std::fabs(out.angle) < 1e-3) out.angle = 0;
  out.flip = flip;
  return true;
}

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer)
    : renderer_(renderer), alive_(std::make_shared<bool>(true)) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderBackend::~SdlRenderBackend() {
  // Leaves the renderer, which outlives this object, pointing at the screen and not at a render
  // texture.
  SDL_SetRenderTarget(renderer_, nullptr);
}

// Returns the SDL copy of a texture, or null if it has no area or SDL cannot create it. The copy
// is rebuilt when it is missing, belongs to another renderer or has the wrong size; otherwise only
// changed pixels cause an upload.
SDL_Texture* SdlRenderBackend::Prepare(const Texture& texture) {
  auto* data = dynamic_cast<SdlTextureData*>(texture.backendData());
  bool sizeChanged = data && (data->width != texture.width() || data->height != texture.height());
  if (!data || !data->Belongs(renderer_) || sizeChanged) {
    if (texture.width() <= 0 || texture.height() <= 0) return nullptr;
    int access = texture.isRenderTarget() ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* created = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, access,
                                             texture.width(), texture.height());
    if (!created) {
      Log::Error(LogLine("cannot create a texture for \"", texture.name(), "\": ", SDL_GetError()));
      return nullptr;
    }
    SDL_SetTextureBlendMode(created, SDL_BLENDMODE_BLEND);
    auto fresh = std::make_unique<SdlTextureData>(renderer_, alive_, created);
    fresh->width = texture.width();
    fresh->height = texture.height();
    // Moving the unique_ptr does not move the object, so data stays valid after the handover.
    data = fresh.get();
    texture.SetBackendData(std::move(fresh));
  }
  if (!texture.isRenderTarget() && data->version != texture.version()) {
    const Image& image = texture.image();
    // SDL reads as many rows and columns as the texture has, so an image of another size must not
    // be passed to it.
    if (image.width == texture.width() && image.height == texture.height()) {
      SDL_UpdateTexture(data->texture_, nullptr, image.rgba.data(), image.width * 4);
    }
    data->version = texture.version();
  }
  return data->texture_;
}

void SdlRenderBackend::SetTarget(const RenderTexture* target) {
  SDL_Texture* texture = target ? Prepare(*target) : nullptr;
  // target_ is set only when SDL has a texture for it, so the size queries and y flips match the
  // surface being drawn to.
  target_ = texture ? target : nullptr;
  SDL_SetRenderTarget(renderer_, texture);
}

int SdlRenderBackend::targetWidth() const {
  if (target_) return target_->width();
  int w = 0, h = 0;
  SDL_RenderGetLogicalSize(renderer_, &w, &h);
  // SDL reports a logical size of 0 when none has been set; the real output size is used then.
  if (w == 0) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlRenderBackend::targetHeight() const {
  if (target_) return target_->height();
  int w = 0, h = 0;
  SDL_RenderGetLogicalSize(renderer_, &w, &h);
  if (h == 0) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void SdlRenderBackend::Clear(Color color, const Rect* pixels) {
  SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b),
                         ToByte(color.a));
  if (!pixels) {
    SDL_RenderClear(renderer_);
    return;
  }
  SDL_Rect r{static_cast<int>(std::floor(pixels->x)),
             targetHeight() - static_cast<int>(std::ceil(pixels->y + pixels->height)),
             static_cast<int>(std::ceil(pixels->width)),
             static_cast<int>(std::ceil(pixels->height))};
  // Blending is switched off so that the fill replaces the pixels, alpha included, then restored
  // for later draws.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(renderer_, &r);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::SetClip(const Rect* pixels) {
  if (!pixels) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  // Edges are rounded, not sizes, so clips that share an edge still meet: x 0.4 with width 1.2
  // covers columns 0 to 2.
  int x0 = static_cast<int>(std::lround(pixels->x));
  int x1 = static_cast<int>(std::lround(pixels->x + pixels->width));
  int y0 = static_cast<int>(std::lround(pixels->y));
  int y1 = static_cast<int>(std::lround(pixels->y + pixels->height));
  SDL_Rect r{x0, targetHeight() - y1, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (r.w == 0 || r.h == 0) {
    // SDL reads an empty clip as "no clip"; a one-pixel clip off the target draws nothing.
    r = {-2, -2, 1, 1};
  }
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderBackend::DrawTriangles(const Texture* texture, const Vertex* vertices,
                                     int vertexCount, const int* indices, int indexCount) {
  if (vertexCount <= 0 || indexCount < 3) return;
  SDL_Texture* sdlTexture = texture ? Prepare(*texture) : nullptr;
  // A texture that could not be prepared skips the draw; going on with null would draw untextured
  // triangles.
  if (texture && !sdlTexture) return;
  float height = static_cast<float>(targetHeight());
  size_t n = static_cast<size_t>(vertexCount);
  xy_.resize(n * 2);
  uv_.resize(n * 2);
  rgba_.resize(n * 4);
  for (size_t i = 0; i < n; ++i) {
    const Vertex& v = vertices[i];
    xy_[2 * i] = v.position.x;
    xy_[2 * i + 1] = height - v.position.y;  // SDL counts rows from the top
    uv_[2 * i] = v.uv.x;
    uv_[2 * i + 1] = v.uv.y;
    rgba_[4 * i] = ToByte(v.color.r);
    rgba_[4 * i + 1] = ToByte(v.color.g);
    rgba_[4 * i + 2] = ToByte(v.color.b);
    rgba_[4 * i + 3] = ToByte(v.color.a);
  }
  QuadCopy copy;
  if (sdlTexture && AsRectangleCopy(xy_.data(), vertices, indices, indexCount, texture->width(),
                                    texture->height(), copy)) {
    // Vertex 0 speaks for the whole quad, as AsRectangleCopy accepts only a single colour.
    SDL_SetTextureColorMod(sdlTexture, rgba_[0], rgba_[1], rgba_[2]);
    SDL_SetTextureAlphaMod(sdlTexture, rgba_[3]);
    SDL_RenderCopyExF(renderer_, sdlTexture, &copy.src, &copy.dst, copy.angle, nullptr,
                      static_cast<SDL_RendererFlip>(copy.flip));
    // The colour is stored on the cached SDL texture, so it is reset to keep this tint out of
    // later draws.
    SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdlTexture, 255);
    return;
  }
  SDL_RenderGeometryRaw(renderer_, sdlTexture, xy_.data(), 2 * sizeof(float),
                        reinterpret_cast<const SDL_Color*>(rgba_.data()), 4, uv_.data(),
                        2 * sizeof(float), vertexCount, indices, indexCount, sizeof(int));
}

bool SdlRenderBackend::ReadPixels(Rect pixels, Image& out) {
  PixelBox box;
  if (!PixelBoxInTarget(pixels, targetWidth(), targetHeight(), box)) return false;
  const int x = box.x, y = box.y, w = box.width, h = box.height;
  out = Image(w, h);
  // The box's top edge, y + h from the bottom, becomes the first row read, so out is filled from
  // the top row down.
  SDL_Rect r{x, targetHeight() - (y + h), w, h};
  if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) {
    Log::Error(LogLine("cannot read pixels: ", SDL_GetError()));
    return false;
  }
  return true;
}

void SdlRenderBackend::Present() {
  SDL_RenderPresent(renderer_);
}

}  // namespace eng
