#pragma once
// Resources by path: "Level/lv12" is content/Level/lv12.json under the one resource root.
// The root is the source tree's content/ folder unless set: the game sets it from where it
// runs (content_location.h), tests set their own.

#include <optional>
#include <string>

namespace eng {

class Resources {
 public:
  /// The folder resource paths are relative to; ends without a slash.
  static const std::string& Root();
  static void SetRoot(std::string root);
  /// The file of a resource path with the given extension (".json"), whether it exists or not.
  static std::string FileFor(const std::string& resourcePath, const std::string& extension);
  /// The whole text of a file, or nothing when it cannot be read.
  static std::optional<std::string> ReadFile(const std::string& file);
};

}  // namespace eng
