/*
 * Hands PNG saving to the encoder function installed last; with none installed, SavePng returns
 * false and puts the reason in error.
 */
#include "engine/render/png_writer.h"

namespace eng {
namespace {

PngWriteFunction& Writer() {
  static PngWriteFunction writer = nullptr;
  return writer;
}

}  // namespace

void InstallPngWriter(PngWriteFunction write) {
  Writer() = write;
}

bool SavePng(const Image& image, const std::string& file, std::string& error) {
  if (!Writer()) {
    error = "no PNG encoder on this platform";
    return false;
  }
  return Writer()(image, file, error);
}

}  // namespace eng
