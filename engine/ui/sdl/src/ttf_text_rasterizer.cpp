/*
 * Renders and measures text with SDL2_ttf through fonts cached by path and size. The constructor
 * starts the library and records whether that worked; Rasterize and Width check that flag before
 * they ask FontFor for a font. The rasterizer owns the cached fonts until its destructor.
 */
#include "engine/ui/sdl/ttf_text_rasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <memory>

namespace eng {

TtfTextRasterizer::TtfTextRasterizer() {
  started_ = TTF_Init() == 0;
}

// Fonts are closed first, because TTF_CloseFont needs the library still running.
TtfTextRasterizer::~TtfTextRasterizer() {
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  if (started_) TTF_Quit();
}

bool TtfTextRasterizer::InstallDefault(std::string& error) {
  auto rasterizer = std::make_shared<TtfTextRasterizer>();
  if (!rasterizer->started_) {
    error = std::string("SDL2_ttf: ") + TTF_GetError();
    return false;
  }
  TextRasterizer::Install(std::move(rasterizer));
  return true;
}

TTF_Font* TtfTextRasterizer::FontFor(const std::string& path, int size, std::string& error) {
  auto key = std::make_pair(path, size);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(path.c_str(), size);
  // A failed open is not cached, so the next call with this key tries the file again.
  if (!font) {
    error = TTF_GetError();
    return nullptr;
  }
  fonts_[key] = font;
  return font;
}

bool TtfTextRasterizer::Rasterize(const std::string& utf8, const TextStyle& style, Image& out,
                                  std::string& error) {
  // Cleared before any check, so a failure leaves an empty image, not an old one; empty text
  // succeeds with an empty image.
  out = Image();
  if (!started_) {
    error = "SDL2_ttf did not start";
    return false;
  }
  if (utf8.empty()) return true;
  TTF_Font* font = FontFor(style.fontPath, style.pixelSize, error);
  if (!font) return false;
  // Alignment is state of the cached font, which other styles can share, so it is set again on
  // every call that renders.
  switch (style.align) {
    case TextAlignH::Left:
      TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_LEFT);
      break;
    case TextAlignH::Center:
      TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
      break;
    case TextAlignH::Right:
      TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_RIGHT);
      break;
  }
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* rendered = style.wrapWidth > 0
                              ? TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white,
                                                               static_cast<Uint32>(style.wrapWidth))
                              : TTF_RenderUTF8_Blended(font, utf8.c_str(), white);
  if (!rendered) {
    error = TTF_GetError();
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) {
    error = SDL_GetError();
    return false;
  }
  // ABGR8888 is R, G, B, A in memory on little- and big-endian machines alike.
  out = Image(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  // Copied row by row because pitch may include padding: a row 3 pixels wide holds 12 bytes but
  // may take 16.
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row =
        static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    std::memcpy(out.At(0, y), row, static_cast<size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

// Measures one unwrapped line; wrapWidth is not consulted, and a failure gives 0 with its message
// dropped.
int TtfTextRasterizer::Width(const std::string& utf8, const TextStyle& style) {
  std::string error;
  TTF_Font* font =
      started_ && !utf8.empty() ? FontFor(style.fontPath, style.pixelSize, error) : nullptr;
  int width = 0, height = 0;
  if (!font || TTF_SizeUTF8(font, utf8.c_str(), &width, &height) != 0) return 0;
  return width;
}

}  // namespace eng
