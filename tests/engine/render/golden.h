#pragma once
// Golden images: a rendered picture is compared with a PNG stored in the source tree
// (tests/engine/render/golden/ for the renderer's own). TL_UPDATE_GOLDEN=1 writes the pictures
// instead (look at them before committing).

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

/// The same for a golden anywhere in the source tree: file is a path from the tree's root
/// ("tests/ui/popups/golden/win.png").
GoldenResult CompareWithGoldenFile(const Image& image, const std::string& file,
                                   int channelTolerance = 12, double maxDifferentShare = 0.002);

}  // namespace eng::testing
