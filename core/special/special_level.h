#pragma once
// The special-level table as shipped in "SpecialLevel.json": {"specialLevels": [{"name",
// "referenceLevel"}, ...]}, read by field name; other keys are ignored.

#include <optional>
#include <string>
#include <vector>

/// One entry: the template "SpecialLevel/<name>" replaces level referenceLevel.
struct SpecialLevel {
  std::string name;        ///< template name under "SpecialLevel/"
  int referenceLevel = 0;  ///< the level number it replaces
};

/// The whole file.
struct WrappingSpecialLevel {
  std::vector<SpecialLevel> specialLevels;  ///< the table, in file order
};

/// Parses the table from text. On a malformed document returns nothing and sets error.
std::optional<WrappingSpecialLevel> ParseSpecialLevels(const std::string& text, std::string& error);
