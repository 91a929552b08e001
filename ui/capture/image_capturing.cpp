#include "ui/capture/image_capturing.h"

#include "engine/core/log.h"

void ImageCapturing::TakeLevelScreenshot(eng::Rect rect) {
  // The capture camera and the share sheet come with the share feature; until then the request
  // is written down so that a press of share is visible in the log.
  eng::Log::Info(
      eng::LogLine("TakeLevelScreenshot ", rect.x, " ", rect.y, " ", rect.width, " ", rect.height));
}
