#pragma once
// How far the screen's aspect ratio is from the 9:16 portrait the art is laid out for.

#include "engine/platform/screen.h"

/// Width over height of the 1080 by 1920 reference screen.
constexpr float kReferenceAspect = 0.5625f;

/// (screen width / screen height) / kReferenceAspect: 1 on a 9:16 screen, below 1 on a
/// narrower (taller) one, above 1 on a wider one.
inline float ScreenAspectFactor() {
  const float aspect =
      static_cast<float>(eng::Screen::width()) / static_cast<float>(eng::Screen::height());
  return aspect / kReferenceAspect;
}
