#pragma once
// HeadlessRenderer: draws a scene without a window or a display, with our software
// rasterizer into an image in memory. Frames advance by a fixed frame time, so a run with the
// same content, input script and seed gives the same pixels every time (frame_loop.h). Input is
// scripted by the caller through eng::Input's setters between frames.

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/frame_loop.h"
#include "engine/render/image.h"
#include "engine/render/render_backend.h"
#include "engine/scene/scene.h"

namespace eng {

class SoftwareRenderBackend;

class HeadlessRenderer {
 public:
  /// A screen of width by height pixels; sets eng::Screen to it.
  HeadlessRenderer(int width = 1080, int height = 1920);
  ~HeadlessRenderer();
  HeadlessRenderer(const HeadlessRenderer&) = delete;
  HeadlessRenderer& operator=(const HeadlessRenderer&) = delete;

  /// False when the screen could not be made (a size that is not positive); error() says why.
  bool ok() const { return backend_ != nullptr; }
  const std::string& error() const { return error_; }
  int width() const { return width_; }
  int height() const { return height_; }
  RenderBackend* backend() const;

  /// Makes scene draw into this renderer (its RenderService's backend).
  void Attach(Scene& scene);
  /// Gives scene this renderer for the pictures its code renders itself (a camera into a
  /// texture, read back), without drawing its frames: no time spent on a screen nobody sees.
  void AttachForPictures(Scene& scene);
  /// Runs frames through the frame loop (frame_loop.h). Before each frame, script is called with
  /// the frame's index so it can press, move and release through Input's setters.
  void Run(Scene& scene, int frames, const std::function<void(int frame)>& script = {});
  /// The screen as the last frame left it.
  Image ReadScreen() const;
  /// Writes the screen to a PNG file.
  bool WriteScreen(const std::string& file, std::string& error) const;

 private:
  int width_;
  int height_;
  std::string error_;
  std::unique_ptr<SoftwareRenderBackend> backend_;
};

/// What `--screenshot FILE --frames N` does: renders scene headless at width by height for
/// frames frames and writes the last one to file as a PNG. False, with error set, on failure.
bool RenderScreenshot(Scene& scene, const std::string& file, int frames, int width, int height,
                      std::string& error);

}  // namespace eng
