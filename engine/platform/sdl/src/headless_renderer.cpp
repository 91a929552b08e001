/*
 * Renders a scene into memory by giving its RenderService a software backend that this object
 * owns. A bad size leaves that backend null and the reason in the error, which WriteScreen passes
 * on. Run attaches the scene and steps a FrameLoop; the screen can be read afterwards.
 */
#include "engine/platform/sdl/headless_renderer.h"

#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/render/render_service.h"
#include "engine/render/sdl/png_file.h"
#include "engine/render/software/software_render_backend.h"

namespace eng {

HeadlessRenderer::HeadlessRenderer(int width, int height) : width_(width), height_(height) {
  Screen::SetSize(width, height);
  if (width <= 0 || height <= 0) {
    error_ = std::string("cannot make a ") + std::to_string(width) + "x" + std::to_string(height) +
             " headless screen";
    return;
  }
  backend_ = std::make_unique<SoftwareRenderBackend>(width, height);
}

HeadlessRenderer::~HeadlessRenderer() = default;

RenderBackend* HeadlessRenderer::backend() const {
  return backend_.get();
}

void HeadlessRenderer::Attach(Scene& scene) {
  scene.Service<RenderService>().SetBackend(backend_.get());
}

void HeadlessRenderer::AttachForPictures(Scene& scene) {
  scene.Service<RenderService>().SetBackend(backend_.get(), false);
}

void HeadlessRenderer::Run(Scene& scene, int frames, const std::function<void(int frame)>& script) {
  Attach(scene);
  FrameLoop loop(scene);
  // Unpaced, so frames follow one another without sleeping. The script runs before the step, so
  // its input is seen by that same frame: with frames at 3 it gets 0, 1 and 2, then the loop ends.
  loop.Run(
      [&] {
        if (loop.frames() >= frames) return false;
        if (script) script(static_cast<int>(loop.frames()));
        return true;
      },
      false);
}

Image HeadlessRenderer::ReadScreen() const {
  return backend_ ? backend_->screen() : Image();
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
  headless.Run(scene, frames < 1 ? 1 : frames);
  bool ok = headless.WriteScreen(file, error);
  // The scene outlives this function but the backend dies with headless, so the raw pointer is
  // taken back first.
  scene.Service<RenderService>().SetBackend(nullptr);
  return ok;
}

}  // namespace eng
