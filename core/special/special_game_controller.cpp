/*
 * Loads the special-level table once on Awake and then answers lookups by level number from
 * memory. Load reads the file, has ParseSpecialLevels check it against the templates on disk, logs
 * what was left out and keeps the rest. A caller asks IsSpecialLevel first, because
 * GetSpecialLevelPath treats an unlisted level as an error.
 */
#include "core/special/special_game_controller.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/io/resources.h"
#include "engine/prefab/template_cache.h"

void SpecialGameController::Awake() {
  instance = this;
  Load();
}

void SpecialGameController::OnDestroy() {
  // Another controller may have replaced this one in instance by now; clearing it regardless would
  // drop the live one.
  if (instance == this) instance = nullptr;
}

void SpecialGameController::Load() {
  // Emptied first, so both early returns below leave no entries from a previous load.
  specialLevels.clear();
  std::string name = path;
  const std::string extension = ".json";
  // The extension is passed separately to the file lookups, so "SpecialLevel.json" is cut to
  // "SpecialLevel" here; a path without it works too.
  if (name.size() >= extension.size() &&
      name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
    name.resize(name.size() - extension.size());
  }
  const std::string shown = eng::ShownFileFor(name, extension);
  std::string why;
  std::optional<std::string> text =
      eng::Resources::ReadFile(eng::Resources::FileFor(name, extension), &why);
  if (!text) {
    eng::Log::Error(shown + ": " + why + "; no level uses a special template");
    return;
  }
  auto templateExists = [](const std::string& entry) {
    // With an error code, is_regular_file reports false on a file system error instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(
        eng::Resources::FileFor(SpecialLevelPath + entry, ".json"), ec);
  };
  SpecialLevelProblems problems;
  std::optional<WrappingSpecialLevel> table =
      ParseSpecialLevels(*text, shown, templateExists, problems);
  for (const std::string& line : problems.skippedEntries) eng::Log::Error(line);
  if (!table) {
    eng::Log::Error(problems.error + "; no level uses a special template");
    return;
  }
  specialLevels = std::move(table->specialLevels);
}

bool SpecialGameController::IsSpecialLevel(int level) const {
  // The first match wins here and in GetSpecialLevelPath, so of two entries for one level the
  // later has no effect.
  for (const SpecialLevel& entry : specialLevels) {
    if (entry.referenceLevel == level) return true;
  }
  return false;
}

std::string SpecialGameController::GetSpecialLevelPath(int level) const {
  for (const SpecialLevel& entry : specialLevels) {
    if (entry.referenceLevel == level) return SpecialLevelPath + entry.name;
  }
  eng::Log::Error("Special level null");
  return "";
}
