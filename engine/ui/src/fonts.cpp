/*
 * Turns font names into file paths by searching the font folders on disk. All functions share one
 * table of known fonts, folders and earlier results, so a font's folders are walked once and a
 * miss is logged once. Names that are unknown or whose file is missing fall back to the body font.
 */
#include "engine/ui/fonts.h"

#include <filesystem>
#include <map>
#include <system_error>

#include "engine/core/log.h"

namespace eng {
namespace {

struct FontTable {
  std::vector<FontDef> fonts{{Fonts::kBody, "DejaVuSans.ttf", "fonts-dejavu-core"},
                             {Fonts::kDisplay, "Comfortaa-Bold.ttf", "fonts-comfortaa"}};
  std::vector<std::string> folders{"/usr/share/fonts", "/usr/local/share/fonts"};
  std::map<std::string, std::string> found;  // name -> file; "" once reported missing
};

FontTable& Table() {
  static FontTable table;
  return table;
}

// The pointer goes into the fonts vector, so a later Add may leave it dangling.
const FontDef* Find(const std::string& name) {
  for (const FontDef& def : Table().fonts) {
    if (def.name == name) return &def;
  }
  return nullptr;
}

// Folders are tried in order and the first match wins. An error, such as a missing folder, ends
// the walk of that folder only.
std::string Search(const std::string& fileName) {
  namespace fs = std::filesystem;
  for (const std::string& folder : Table().folders) {
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->path().filename() == fileName && it->is_regular_file(ec)) return it->path().string();
    }
  }
  return "";
}

std::string FolderList() {
  std::string out;
  for (const std::string& folder : Table().folders) out += (out.empty() ? "" : ", ") + folder;
  return out;
}

// The file of one font, looked up once; a miss is reported the first time.
std::string FileOf(const FontDef& def) {
  auto it = Table().found.find(def.name);
  if (it != Table().found.end()) return it->second;
  std::string path = Search(def.fileName);
  if (path.empty()) {
    bool body = def.name == Fonts::kBody;
    Log::Error(LogLine("font \"", def.name, "\": ", def.fileName, " is not under ", FolderList(),
                       " (Debian package ", def.package, "); ",
                       body ? "texts will not show" : "its texts use the body font"));
  }
  Table().found[def.name] = path;
  return path;
}

}  // namespace

void Fonts::Add(FontDef def) {
  // Drops the old result, found or missing, so that the next lookup uses the new definition. This
  // has to come before def is moved from.
  Table().found.erase(def.name);
  for (FontDef& known : Table().fonts) {
    if (known.name == def.name) {
      known = std::move(def);
      return;
    }
  }
  Table().fonts.push_back(std::move(def));
}

bool Fonts::Has(const std::string& name) {
  return Find(name) != nullptr;
}

std::string Fonts::Names() {
  std::string out;
  for (const FontDef& def : Table().fonts) out += (out.empty() ? "" : ", ") + def.name;
  return out;
}

std::string Fonts::PathOf(const std::string& name) {
  const FontDef* def = Find(name);
  // emplace succeeds only for a name not yet recorded, which keeps the message to one per name.
  if (!def && Table().found.emplace(name, "").second) {
    Log::Error(
        LogLine("unknown font \"", name, "\" (fonts: ", Names(), "); drawn with the body font"));
  }
  std::string path = def ? FileOf(*def) : "";
  if (!path.empty() || name == kBody) return path;
  // Find cannot return null here: the body font is in the table from the start, and entries are
  // replaced but not removed.
  return FileOf(*Find(kBody));
}

void Fonts::SetSearchFolders(std::vector<std::string> folders) {
  Table().folders = std::move(folders);
  // Old paths and recorded misses belong to the old folders; after this each font is searched for
  // afresh.
  Table().found.clear();
}

}  // namespace eng
