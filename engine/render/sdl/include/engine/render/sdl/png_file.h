#pragma once
// Writing a picture as a PNG file: 8 bits per channel, red, green and blue, no alpha (what
// is shared and what golden tests store).

#include <string>

#include "engine/render/image.h"

namespace eng {

/// Writes image (its alpha dropped) to file, replacing it. False with error set on failure.
bool WritePng(const Image& image, const std::string& file, std::string& error);

}  // namespace eng
