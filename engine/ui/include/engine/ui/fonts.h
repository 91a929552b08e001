#pragma once
// Fonts: the typefaces texts choose by name. "body" is for running text and is what a text
// uses unless it names another; "display", a rounded face, is for titles, captions and buttons.
// A name stands for a font file that a Debian package installs; the file is looked up under
// the system's font folders when a text first needs it. A missing file is one error line, and
// its texts fall back to the body font.

#include <string>
#include <utility>
#include <vector>

#include "engine/prefab/field_codec.h"

namespace eng {

/// A named font: its file and the Debian package that installs it (named in the error line).
struct FontDef {
  std::string name;      ///< what texts write in their font field
  std::string fileName;  ///< the TrueType file, "DejaVuSans.ttf"
  std::string package;   ///< "fonts-dejavu-core"
};

class Fonts {
 public:
  static constexpr const char* kBody = "body";
  static constexpr const char* kDisplay = "display";

  /// Adds a font, or replaces the one of that name. The body and display fonts are known from
  /// the start.
  static void Add(FontDef def);
  static bool Has(const std::string& name);
  /// The known names, comma-separated, for error lines.
  static std::string Names();
  /// The file of a named font. A font whose file is missing, or an unknown name, gives the
  /// body font's file (one error line the first time); "" when the body font is missing too.
  static std::string PathOf(const std::string& name);
  /// The folders searched, recursively, in order; the system's font folders by default.
  /// Forgets the files found so far.
  static void SetSearchFolders(std::vector<std::string> folders);
};

/// The font field of a text: a name of Fonts, checked when content is read.
struct FontName {
  std::string name = Fonts::kBody;

  // Implicit, so that code names a text's font as plainly as content does.
  FontName() = default;
  FontName(const char* n) : name(n) {}
  FontName(std::string n) : name(std::move(n)) {}
  bool operator==(const FontName&) const = default;
};

template <>
struct FieldCodec<FontName> {
  static bool Read(const Json& j, FontName& out, ReadContext& ctx) {
    if (!j.is_string()) return ctx.Fail("expected a font name (" + Fonts::Names() + ")");
    std::string name = j.get<std::string>();
    if (!Fonts::Has(name)) {
      return ctx.Fail("unknown font \"" + name + "\" (fonts: " + Fonts::Names() + ")");
    }
    out.name = std::move(name);
    return true;
  }
  static Json Write(const FontName& v, const WriteContext&) { return v.name; }
  static void Copy(const FontName& from, FontName& to, CloneContext&) { to = from; }
};

}  // namespace eng
