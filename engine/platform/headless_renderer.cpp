/*
 * Draws a scene without a window, into an SDL surface in memory, and reads the picture back or
 * writes it as a PNG. The constructor builds surface, renderer and backend, each on the one
 * before; if a step fails, error_ says why and the backend stays null. RenderScreenshot goes
 * through the whole sequence in one call.
 */
#include "engine/platform/headless_renderer.h"

#include <SDL.h>

#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/render/render_service.h"
#include "engine/render/sdl/png_file.h"
#include "engine/render/sdl/sdl_render_backend.h"

namespace eng {

HeadlessRenderer::HeadlessRenderer(int width, int height) : width_(width), height_(height) {
  Screen::SetSize(width, height);
  // The software renderer on a surface needs no video subsystem and no display.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface_) {
    error_ = std::string("cannot make a ") + std::to_string(width) + "x" + std::to_string(height) +
             " headless screen: " + SDL_GetError();
    return;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    error_ = std::string("cannot make the software renderer: ") + SDL_GetError();
    return;
  }
  backend_ = std::make_unique<SdlRenderBackend>(renderer_);
}

HeadlessRenderer::~HeadlessRenderer() {
  // Reverse order of creation: the backend uses the renderer, which draws on the surface.
  backend_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

RenderBackend* HeadlessRenderer::backend() const {
  return backend_.get();
}

void HeadlessRenderer::Attach(Scene& scene) {
  scene.Service<RenderService>().SetBackend(backend_.get());
}

void HeadlessRenderer::Run(Scene& scene, int frames, const std::function<void(int frame)>& script) {
  Attach(scene);
  for (int i = 0; i < frames; ++i) {
    // The snapshot starts before the script, so that what the script presses is still there when
    // the scene's frame reads it.
    Input::BeginFrame();
    if (script) script(i);
    scene.Frame(kHeadlessFrameTime);
  }
}

Image HeadlessRenderer::ReadScreen() const {
  Image out;
  if (backend_) {
    backend_->SetTarget(nullptr);
    backend_->ReadPixels({0, 0, static_cast<float>(width_), static_cast<float>(height_)}, out);
  }
  return out;
}

bool HeadlessRenderer::WriteScreen(const std::string& file, std::string& error) const {
  if (!backend_) {
    error = error_;
    return false;
  }
  return WritePng(ReadScreen(), file, error);
}

bool RenderScreenshot(Scene& scene, const std::string& file, int frames, int width, int height,
                      std::string& error) {
  HeadlessRenderer headless(width, height);
  if (!headless.ok()) {
    error = headless.error();
    return false;
  }
  // A count of zero or less still runs one frame, so there is a picture to write.
  headless.Run(scene, frames < 1 ? 1 : frames);
  bool ok = headless.WriteScreen(file, error);
  // The scene outlives the local renderer, so its service must let go of the backend before that
  // is destroyed on return.
  scene.Service<RenderService>().SetBackend(nullptr);
  return ok;
}

}  // namespace eng
