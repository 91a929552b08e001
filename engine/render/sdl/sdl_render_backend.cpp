/*
 * Draws the engine's triangles, clears and clips through an SDL_Renderer and reads pixels back
 * from it. Coordinates arrive counted from the target's bottom-left corner and are flipped here to
 * SDL's top-left rows, using the height of the current target, so SetTarget has to come before the
 * calls that depend on it. Each engine texture carries its own SDL handle in its backend slot;
 * drawing and target changes both go through Prepare, which creates or refreshes that handle on
 * demand.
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
  // Runs when the engine texture dies or when Prepare replaces the handle, which may be after the
  // backend has gone.
  ~SdlTextureData() override {
    // SDL frees a renderer's textures with it; only free ours while it still exists.
    if (!alive_.expired()) SDL_DestroyTexture(texture_);
  }
  // False for a handle made by another backend, even one whose renderer had the same address,
  // because that backend's token has expired.
  bool Belongs(SDL_Renderer* r) const { return owner_ == r && !alive_.expired(); }

  SDL_Renderer* owner_;
  std::weak_ptr<bool> alive_;
  SDL_Texture* texture_;
  // Starts below a texture's first version, 1, so a new handle gets its pixels on the first
  // Prepare.
  uint64_t version = 0;
  int width = 0;
  int height = 0;
};

Uint8 ToByte(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer)
    : renderer_(renderer), alive_(std::make_shared<bool>(true)) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderBackend::~SdlRenderBackend() {
  SDL_SetRenderTarget(renderer_, nullptr);
}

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
    data = fresh.get();
    // Replacing the slot destroys the old handle, and with it the old SDL texture if its backend
    // still lives.
    texture.SetBackendData(std::move(fresh));
  }
  // Render targets are skipped because their pixels exist only in SDL. For a deferred texture,
  // image() may decode here, so it is asked for only when the version has moved.
  if (!texture.isRenderTarget() && data->version != texture.version()) {
    const Image& image = texture.image();
    if (image.width == texture.width() && image.height == texture.height()) {
      SDL_UpdateTexture(data->texture_, nullptr, image.rgba.data(), image.width * 4);
    }
    data->version = texture.version();
  }
  return data->texture_;
}

// The target is kept as a plain pointer and read later for its size, so it must stay alive until
// another target is set.
void SdlRenderBackend::SetTarget(const RenderTexture* target) {
  SDL_Texture* texture = target ? Prepare(*target) : nullptr;
  target_ = texture ? target : nullptr;
  SDL_SetRenderTarget(renderer_, texture);
}

int SdlRenderBackend::targetWidth() const {
  if (target_) return target_->width();
  int w = 0, h = 0;
  // A logical size, when set, is the coordinate space SDL draws in; it reads as 0 when unset, and
  // then the real output size counts.
  SDL_RenderGetLogicalSize(renderer_, &w, &h);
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
  // SDL wants the top row: in a target 100 high, y 10 with height 20 gives 100 - 30 = 70.
  SDL_Rect r{static_cast<int>(std::floor(pixels->x)),
             targetHeight() - static_cast<int>(std::ceil(pixels->y + pixels->height)),
             static_cast<int>(std::ceil(pixels->width)),
             static_cast<int>(std::ceil(pixels->height))};
  // Without blending the fill overwrites colour and alpha alike; blending is then restored for
  // later draws.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(renderer_, &r);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::SetClip(const Rect* pixels) {
  if (!pixels) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  // Rounds the edges, not the width, so neighbouring clips meet without gap or overlap: x 10.4 and
  // width 5.2 give 10 to 16, and a clip starting at 15.6 also begins at 16.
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
  // A texture that could not be prepared draws nothing, since passing null on would paint plain
  // colour instead.
  if (texture && !sdlTexture) return;
  float height = static_cast<float>(targetHeight());
  size_t n = static_cast<size_t>(vertexCount);
  // The scratch arrays are members so their memory is reused from one draw to the next.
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
  SDL_RenderGeometryRaw(renderer_, sdlTexture, xy_.data(), 2 * sizeof(float),
                        reinterpret_cast<const SDL_Color*>(rgba_.data()), 4, uv_.data(),
                        2 * sizeof(float), vertexCount, indices, indexCount, sizeof(int));
}

bool SdlRenderBackend::ReadPixels(Rect pixels, Image& out) {
  int x = static_cast<int>(std::floor(pixels.x));
  int y = static_cast<int>(std::floor(pixels.y));
  int w = static_cast<int>(pixels.width);
  int h = static_cast<int>(pixels.height);
  // A rectangle partly outside is refused, not cropped, and out is left untouched.
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > targetWidth() || y + h > targetHeight()) {
    return false;
  }
  out = Image(w, h);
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
