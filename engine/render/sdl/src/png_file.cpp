/*
 * Writes an Image to disk as a 24-bit PNG, dropping its alpha channel, by way of a temporary SDL
 * surface.
 */
#include "engine/render/sdl/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

namespace eng {

bool WritePng(const Image& image, const std::string& file, std::string& error) {
  if (image.empty()) {
    error = "empty image";
    return false;
  }
  SDL_Surface* rgb =
      SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 24, SDL_PIXELFORMAT_RGB24);
  if (!rgb) {
    error = SDL_GetError();
    return false;
  }
  for (int y = 0; y < image.height; ++y) {
    // Rows are found by pitch because SDL may pad them: five pixels need 15 bytes but can occupy
    // 16.
    auto* row = static_cast<uint8_t*>(rgb->pixels) + static_cast<size_t>(y) * rgb->pitch;
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = image.At(x, y);
      row[3 * x] = p[0];
      row[3 * x + 1] = p[1];
      row[3 * x + 2] = p[2];
    }
  }
  bool ok = IMG_SavePNG(rgb, file.c_str()) == 0;
  // IMG_SavePNG returns 0 on success; the surface is freed either way.
  if (!ok) error = std::string("cannot write \"") + file + "\": " + IMG_GetError();
  SDL_FreeSurface(rgb);
  return ok;
}

}  // namespace eng
