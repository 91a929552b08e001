#pragma once
// Where the running program's content is, decided from where the program itself is, so that
// the build folder, an installed prefix and a distribution package all work without a setting:
// - installed: the content folder at a fixed path relative to the program's folder
//   (<prefix>/games/x next to <prefix>/share/games/x); the rendered art is in the same folder;
// - build folder: a program inside the build tree it was compiled in reads the source tree's
//   content/ and the art the build rendered into <build>/content.
// The installed layout is tried first: a package staged inside the build tree is installed.

#include <optional>
#include <string>

namespace eng {

struct ContentPlaces {
  /// The folder of the running program.
  std::string programFolder;
  /// The content folder relative to programFolder in an installed layout.
  std::string installedRelative;
  /// The build tree the program was compiled in.
  std::string buildFolder;
  /// The content/ folder of the source tree it was built from.
  std::string sourceContent;
  /// A file every content folder has (relative to it); a folder without it is not content.
  std::string marker;
};

struct ContentLocation {
  /// The resource root (Resources::SetRoot).
  std::string root;
  /// Where the art rendered by the build is (SpriteLoader::SetBuiltContentRoot).
  std::string builtRoot;
};

struct ContentSearch {
  std::optional<ContentLocation> found;
  /// When nothing was found: one line naming every place that was looked at.
  std::string error;
};

ContentSearch LocateContent(const ContentPlaces& places);

/// The folder of the running executable (from /proc/self/exe); empty when it cannot be read.
std::string RunningProgramFolder();

}  // namespace eng
