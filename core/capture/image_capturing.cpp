/*
 * Renders a camera into an off-screen target once the frame is complete, for two separate uses.
 * Both requests start a routine on this component that waits for the end of the frame. One points
 * the main camera at levelPicture and leaves the result there; the other renders the capture
 * camera, reads a rectangle back, writes it as a PNG and opens the share sheet. Awake makes both
 * targets, so it must run before either routine draws.
 */
#include "core/capture/image_capturing.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/io/folders.h"
#include "engine/platform/screen.h"
#include "engine/platform/share_sheet.h"
#include "engine/render/png_writer.h"
#include "engine/render/render_service.h"
#include "engine/scene/scene.h"
#include "engine/time/routines.h"
#include "engine/time/waits.h"

void ImageCapturing::Reflect(eng::Fields<ImageCapturing>& f) {
  f.Add("captureCamera", &ImageCapturing::captureCamera).Required();
}

void ImageCapturing::Awake() {
  // The game draws in 2D: the depth buffer a 3D engine would ask for here has no use.
  renderTexture =
      eng::RenderTexture::Create(eng::Screen::width(), eng::Screen::height(), "ImageCapturing");
  // A target of its own, so a later share capture does not draw over the kept level picture.
  levelPicture =
      eng::RenderTexture::Create(eng::Screen::width(), eng::Screen::height(), "level picture");
}

void ImageCapturing::TakeLevelPicture() {
  eng::StartRoutine(this, IETakeLevelPicture());
}

eng::Routine ImageCapturing::IETakeLevelPicture() {
  co_await eng::EndOfFrame{};
  eng::Camera* camera = eng::Camera::main();
  // Looked up after the wait, so it is the main camera at drawing time; with none, levelPicture
  // keeps its earlier content.
  if (!camera) co_return;
  std::shared_ptr<eng::RenderTexture> before = camera->targetTexture;
  camera->targetTexture = levelPicture;
  scene().Service<eng::RenderService>().RenderCamera(*camera);
  camera->targetTexture = before;
}

std::string ImageCapturing::SharedFile() {
  return eng::Folders::Temporary() + "/" + kFileName;
}

void ImageCapturing::TakeLevelScreenshot(eng::Rect rect) {
  eng::StartRoutine(this, IEOnImageCaptureRequest(rect));
}

eng::Routine ImageCapturing::IEOnImageCaptureRequest(eng::Rect boundary) {
  // After everything of this frame has been drawn, the capture copy's pose included.
  co_await eng::EndOfFrame{};
  // Exactly 64 by 64 passes; 200 by 63 is dropped without a log line or a share sheet.
  if (boundary.width < kMinimumSide || boundary.height < kMinimumSide) co_return;
  Capture(boundary);
}

void ImageCapturing::Capture(eng::Rect boundary) {
  eng::Camera* camera = captureCamera.get();
  if (!camera) {
    eng::Log::Error("ImageCapturing: no capture camera is set; nothing is shared");
    return;
  }
  eng::RenderService& render = scene().Service<eng::RenderService>();
  camera->targetTexture = renderTexture;
  render.RenderCamera(*camera);
  cachedTexture.reset();

  eng::Image pixels;
  bool read = render.ReadPixels(renderTexture.get(), boundary, pixels);
  // Detached before the result is checked, so a failed read does not leave the camera drawing into
  // renderTexture.
  camera->targetTexture = nullptr;
  if (!read) {
    eng::Log::Error(eng::LogLine("ImageCapturing: cannot read a ", boundary.width, "x",
                                 boundary.height, " picture at ", boundary.x, ", ", boundary.y,
                                 " of the ", renderTexture->width(), "x", renderTexture->height(),
                                 " capture; nothing is shared"));
    return;
  }
  cachedTexture = eng::Texture::FromImage(std::move(pixels), "shared picture");

  const std::string file = SharedFile();
  std::string error;
  bool written = eng::SavePng(cachedTexture->image(), file, error);
  // Released on success and failure alike; from here on only the file is needed.
  cachedTexture.reset();
  // Sharing a picture that was not written would offer the last one, or nothing.
  if (!written) {
    eng::Log::Error("ImageCapturing: " + error + "; nothing is shared");
    return;
  }
  eng::ShareSheet::Show({file, kShareSubject, kShareText, kShareTitle});
}
