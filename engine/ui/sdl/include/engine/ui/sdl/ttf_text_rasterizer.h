#pragma once
// TextRasterizer on SDL2_ttf. Fonts are opened once per file and size and kept for the run.

#include <map>
#include <string>
#include <utility>

#include "engine/ui/text_rasterizer.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

class TtfTextRasterizer : public TextRasterizer {
 public:
  TtfTextRasterizer();
  ~TtfTextRasterizer() override;
  TtfTextRasterizer(const TtfTextRasterizer&) = delete;
  TtfTextRasterizer& operator=(const TtfTextRasterizer&) = delete;

  bool Rasterize(const std::string& utf8, const TextStyle& style, Image& out,
                 std::string& error) override;
  int Width(const std::string& utf8, const TextStyle& style) override;

  /// Installs a TtfTextRasterizer as TextRasterizer::Current(); false with error set when
  /// SDL2_ttf cannot start.
  static bool InstallDefault(std::string& error);

 private:
  TTF_Font* FontFor(const std::string& path, int size, std::string& error);

  bool started_ = false;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

}  // namespace eng
