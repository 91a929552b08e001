#pragma once
// Resources by path: "Level/lv12" is content/Level/lv12.json under the one resource root.
// The root is the source tree's content/ folder unless set: the game sets it from where it
// runs (content_location.h), tests set their own.

#include <cstddef>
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
  /// Largest file ReadFile reads, in bytes (16 MiB): hundreds of times the largest shipped
  /// file, and small enough that a damaged install (or /dev/zero) cannot exhaust memory.
  static constexpr size_t kMaxFileBytes = size_t{16} << 20;
  /// The whole text of a file, or nothing when it cannot be read or is larger than
  /// kMaxFileBytes; why (when given) then says which: "cannot read the file" or "larger than
  /// the 16 MiB a file may have". Reading stops at the limit, also on endless files.
  static std::optional<std::string> ReadFile(const std::string& file, std::string* why = nullptr);
};

}  // namespace eng
