#pragma once
// Golden images: a rendered picture is compared with the PNG stored under
// tests/engine/render/golden/. TL_UPDATE_GOLDEN=1 writes the pictures instead (look at them
// before committing).

#include <string>

#include "engine/render/image.h"

namespace eng::testing {

struct GoldenResult {
  bool ok = false;
  std::string message;  ///< what differed, or that the golden was written
};

/// Compares image with golden/<name>.png: a pixel differs when a channel is off by more than
/// channelTolerance; at most maxDifferentShare of the pixels may differ.
GoldenResult CompareWithGolden(const Image& image, const std::string& name,
                               int channelTolerance = 12, double maxDifferentShare = 0.002);

}  // namespace eng::testing
