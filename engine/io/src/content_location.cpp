/*
 * Decides which folder the game content is read from, by looking for a marker file. Content
 * installed relative to the program wins; the source tree is considered only when the program runs
 * from inside the build folder. When neither has the marker, the error names the places that were
 * tried.
 */
#include "engine/io/content_location.h"

#include <algorithm>
#include <filesystem>

namespace eng {
namespace {

namespace fs = std::filesystem;

// Canonical where the path exists, so that symbolic links and ".." compare as the same place.
fs::path Normal(const std::string& path) {
  std::error_code ec;
  fs::path normal = fs::weakly_canonical(path, ec);
  return ec ? fs::path(path).lexically_normal() : normal;
}

// Compares whole path components, so "/a/build2" is not inside "/a/build", while a folder counts
// as inside itself. Both paths must have gone through Normal first, or links and ".." would spoil
// the match.
bool Inside(const fs::path& path, const fs::path& folder) {
  auto [folderEnd, pathAt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  (void)pathAt;
  return folderEnd == folder.end();
}

bool HasMarker(const fs::path& folder, const std::string& marker) {
  std::error_code ec;
  return fs::is_regular_file(folder / marker, ec);
}

}  // namespace

ContentSearch LocateContent(const ContentPlaces& places) {
  ContentSearch search;
  const fs::path program = Normal(places.programFolder);
  const fs::path installed = Normal((program / places.installedRelative).string());
  if (HasMarker(installed, places.marker)) {
    search.found = ContentLocation{installed.string(), installed.string()};
    return search;
  }
  const fs::path build = Normal(places.buildFolder);
  const fs::path source = Normal(places.sourceContent);
  const bool inBuild = Inside(program, build);
  if (inBuild && HasMarker(source, places.marker)) {
    search.found = ContentLocation{source.string(), (build / "content").string()};
    return search;
  }
  search.error = "no game content: looked for " + (installed / places.marker).string() +
                 " (installed next to " + program.string() + ")";
  if (inBuild) {
    search.error += " and " + (source / places.marker).string() +
                    " (the source tree of the build " + build.string() + ")";
  } else {
    search.error += "; the program is not in the build folder " + build.string() +
                    ", so the source tree's content was not used";
  }
  return search;
}

// Reads the Linux /proc link of the running program; where that fails the result is an empty
// string.
std::string RunningProgramFolder() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

}  // namespace eng
