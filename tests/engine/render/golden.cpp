/*
 * Compares a rendered image with a PNG from the source tree, or writes that PNG when
 * TL_UPDATE_GOLDEN is 1. The name-based function only builds a path and hands over to the
 * path-based one, which reports every outcome, file errors included, through GoldenResult.
 */
#include "golden.h"

#include <cstdlib>
#include <sstream>

#include "engine/render/sdl/png_file.h"
#include "engine/render/sdl/sprite_loader.h"

namespace eng::testing {

GoldenResult CompareWithGolden(const Image& image, const std::string& name, int channelTolerance,
                               double maxDifferentShare) {
  return CompareWithGoldenFile(image, "tests/engine/render/golden/" + name + ".png",
                               channelTolerance, maxDifferentShare);
}

GoldenResult CompareWithGoldenFile(const Image& image, const std::string& path,
                                   int channelTolerance, double maxDifferentShare) {
  // Without TL_SOURCE_DIR the path is taken from the working directory, which must then be the
  // tree's root.
  const char* root = std::getenv("TL_SOURCE_DIR");
  std::string file = std::string(root ? root : ".") + "/" + path;
  const std::string& name = path;
  const char* update = std::getenv("TL_UPDATE_GOLDEN");
  // In this mode nothing is compared: a successful write counts as a pass.
  if (update && std::string(update) == "1") {
    std::string error;
    if (!WritePng(image, file, error)) return {false, error};
    return {true, "wrote " + file};
  }
  Image golden;
  std::string error;
  if (!LoadImageFile(file, golden, error)) {
    return {false, error + " (TL_UPDATE_GOLDEN=1 writes it)"};
  }
  // Sizes must match before the loop, since it reads both images at the same coordinates.
  if (golden.width != image.width || golden.height != image.height) {
    std::ostringstream s;
    s << name << ": size " << image.width << "x" << image.height << ", golden " << golden.width
      << "x" << golden.height;
    return {false, s.str()};
  }
  int different = 0;
  int worst = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // The largest gap of the three channels stands for the pixel, so a pixel is counted once at
      // most. A gap equal to the tolerance still passes.
      int diff = 0;
      for (int ch = 0; ch < 3; ++ch) {  // goldens are RGB
        diff = std::max(diff, std::abs(image.At(x, y)[ch] - golden.At(x, y)[ch]));
      }
      worst = std::max(worst, diff);
      if (diff > channelTolerance) ++different;
    }
  }
  // With 90 by 160 pixels and a limit of 0.002, 28 differing pixels pass and 29 fail.
  double share = static_cast<double>(different) / (image.width * image.height);
  std::ostringstream s;
  s << name << ": " << different << " pixels differ (share " << share << ", worst channel " << worst
    << ")";
  return {share <= maxDifferentShare, s.str()};
}

}  // namespace eng::testing
