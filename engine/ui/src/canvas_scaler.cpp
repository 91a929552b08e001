/*
 * Turns a surface's size in pixels into a canvas's scale factor, either fixed or blended from the
 * width and height ratios.
 */
#include "engine/ui/canvas_scaler.h"

#include "engine/prefab/enum_codec.h"

#include <cmath>

namespace eng {

template <>
struct EnumNames<CanvasScaler::ScaleMode> {
  static constexpr std::pair<const char*, CanvasScaler::ScaleMode> kNames[] = {
      {"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
      {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}};
};
template <>
struct FieldCodec<CanvasScaler::ScaleMode> : EnumByName<CanvasScaler::ScaleMode> {};

void CanvasScaler::Reflect(Fields<CanvasScaler>& f) {
  f.Add("uiScaleMode", &CanvasScaler::uiScaleMode);
  f.Add("scaleFactor", &CanvasScaler::scaleFactor);
  f.Add("referenceResolution", &CanvasScaler::referenceResolution);
  f.Add("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float CanvasScaler::ScaleFactorFor(Vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  // A zero or negative size has no usable logarithm, so the canvas stays unscaled.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) {
    return 1;
  }
  float logWidth = std::log2(screen.x / referenceResolution.x);
  float logHeight = std::log2(screen.y / referenceResolution.y);
  // Blending logarithms lets opposite ratios cancel: a width ratio of 2 and a height ratio of 0.5
  // give 1 and -1, so a match of 0.5 yields a factor of 1, not 1.25.
  return std::exp2(Lerp(logWidth, logHeight, Clamp01(matchWidthOrHeight)));
}

}  // namespace eng
