#pragma once
// ImageCapturing: the share picture of a solved level. The capture camera (which sees the
// hidden winning copy of the level and the capture layer) is rendered once into an off-screen
// target at the end of the frame; the asked rectangle becomes "shared img.png" in the
// temporary folder, and the share sheet opens with it. It also keeps the picture of the level
// as the player saw it when the hand lost, for the lose popup.

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/prefab/component_registry.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/time/routine.h"

class ImageCapturing : public eng::Component {
 public:
  /// Pictures narrower or lower than this many pixels are not taken.
  static constexpr float kMinimumSide = 64;
  /// The file name of the share picture in the temporary folder, blank included.
  static constexpr const char* kFileName = "shared img.png";
  static constexpr const char* kShareSubject = "Get for free now!";
  static constexpr const char* kShareText = "Brimwick would be proud of you!";
  static constexpr const char* kShareTitle = "Tinderloft";

  /// The camera rendered for the picture (set in the scene).
  eng::Ref<eng::Camera> captureCamera;
  /// Off-screen target of the screen's size at creation (runtime).
  std::shared_ptr<eng::RenderTexture> renderTexture;
  /// The last picture taken; dropped as soon as it is written (runtime).
  std::shared_ptr<eng::Texture> cachedTexture;
  /// What the main camera showed at the end of the frame of the last TakeLevelPicture, of the
  /// screen's size at creation (runtime).
  std::shared_ptr<eng::RenderTexture> levelPicture;

  /// Asks for a picture of rect (screen pixels from the bottom left); returns at once, the
  /// picture is taken at the end of the frame.
  void TakeLevelScreenshot(eng::Rect rect);
  /// The capture routine for boundary, not started.
  eng::Routine IEOnImageCaptureRequest(eng::Rect boundary);
  /// Draws what the main camera shows into levelPicture at the end of this frame, once all of
  /// the frame is in place.
  void TakeLevelPicture();

  /// The path the picture is written to.
  static std::string SharedFile();

  static void Reflect(eng::Fields<ImageCapturing>& f);

 protected:
  void Awake() override;

 private:
  void Capture(eng::Rect boundary);
  eng::Routine IETakeLevelPicture();
};
