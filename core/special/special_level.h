#pragma once
// The special-level table as shipped in "SpecialLevel.json": {"specialLevels": [{"name",
// "referenceLevel"}, ...]}, read by field name; other keys are ignored.
//
// Every entry is checked when the table is read, so a mistake shows at start and not when its
// level is reached: a level from 1 to TotalLevel, and a name that stays inside SpecialLevel/
// (no "." or ".." segment, no leading or doubled "/", no backslash) and names a template that
// exists. A bad entry is one line naming the table's file, the entry's line and column and the
// field, and is left out; the other entries still count.

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// One entry: the template "SpecialLevel/<name>" replaces level referenceLevel.
struct SpecialLevel {
  std::string name;        ///< template name under "SpecialLevel/"
  int referenceLevel = 0;  ///< the level number it replaces, 1 to 270
};

/// The whole file.
struct WrappingSpecialLevel {
  std::vector<SpecialLevel> specialLevels;  ///< the usable entries, in file order
};

/// What reading a table gave besides its usable entries.
struct SpecialLevelProblems {
  /// One line per entry left out: "content/SpecialLevel.json: line 3, column 25:
  /// specialLevels[1].referenceLevel: expected a level from 1 to 270, got 4294967307; entry
  /// skipped".
  std::vector<std::string> skippedEntries;
  /// Set when the document is no table at all (malformed JSON, no "specialLevels" array).
  std::string error;
};

/// Parses the table from text; file is how lines name it. templateExists(name) says whether
/// "SpecialLevel/<name>" can be loaded (null: not checked). Returns nothing when the document
/// is no table (problems.error says why); otherwise the usable entries.
std::optional<WrappingSpecialLevel> ParseSpecialLevels(
    const std::string& text, const std::string& file,
    const std::function<bool(const std::string& name)>& templateExists,
    SpecialLevelProblems& problems);
