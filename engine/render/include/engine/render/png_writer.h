#pragma once
// Writing pictures as PNG files from portable code. The encoder comes from the platform (on
// the desktop, SDL2_image through eng::WritePng, installed at start), so that code which shares
// or saves pictures builds everywhere.

#include <string>

#include "engine/render/image.h"

namespace eng {

/// Writes image as an RGB PNG file (alpha dropped), replacing it; false with error set.
using PngWriteFunction = bool (*)(const Image& image, const std::string& file, std::string& error);

/// Makes SavePng use write from now on (null: no encoder).
void InstallPngWriter(PngWriteFunction write);
/// Writes image to file through the installed encoder; false with error set on failure or
/// when no encoder is installed.
bool SavePng(const Image& image, const std::string& file, std::string& error);

}  // namespace eng
