#pragma once
// RenderBackend on an SDL_Renderer: the accelerated renderer of the desktop window. Headless
// runs draw with our own rasterizer (engine/render/software) instead.

#include <memory>
#include <vector>

#include "engine/render/render_backend.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class SdlRenderBackend : public RenderBackend {
 public:
  /// Draws with renderer, which stays owned by the caller and must outlive this backend.
  explicit SdlRenderBackend(SDL_Renderer* renderer);
  ~SdlRenderBackend() override;
  SdlRenderBackend(const SdlRenderBackend&) = delete;
  SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

  void SetTarget(const RenderTexture* target) override;
  int targetWidth() const override;
  int targetHeight() const override;
  void Clear(Color color, const Rect* pixels = nullptr) override;
  void SetClip(const Rect* pixels) override;
  void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                     const int* indices, int indexCount) override;
  bool ReadPixels(Rect pixels, Image& out) override;
  void Present() override;

  SDL_Renderer* renderer() const { return renderer_; }
  /// The SDL texture of a texture, uploaded or re-uploaded as needed; null on failure.
  SDL_Texture* Prepare(const Texture& texture);

 private:
  SDL_Renderer* renderer_;
  std::shared_ptr<bool> alive_;  // textures' handles outlive the backend safely through this
  const RenderTexture* target_ = nullptr;
  std::vector<float> xy_;  // scratch for SDL_RenderGeometryRaw
  std::vector<float> uv_;
  std::vector<unsigned char> rgba_;
};

}  // namespace eng
