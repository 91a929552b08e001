#include "core/special/special_game_controller.h"

#include "engine/core/log.h"
#include "engine/io/resources.h"
#include "engine/prefab/template_cache.h"

void SpecialGameController::Awake() {
  instance = this;
  Load();
}

void SpecialGameController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void SpecialGameController::Load() {
  specialLevels.clear();
  std::string name = path;
  const std::string extension = ".json";
  if (name.size() >= extension.size() &&
      name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
    name.resize(name.size() - extension.size());
  }
  const std::string shown = eng::ShownFileFor(name, extension);
  std::optional<std::string> text =
      eng::Resources::ReadFile(eng::Resources::FileFor(name, extension));
  if (!text) {
    eng::Log::Error(shown + ": cannot read the file; no level uses a special template");
    return;
  }
  std::string error;
  std::optional<WrappingSpecialLevel> table = ParseSpecialLevels(*text, error);
  if (!table) {
    eng::Log::Error(shown + ": " + error + "; no level uses a special template");
    return;
  }
  specialLevels = std::move(table->specialLevels);
}

bool SpecialGameController::IsSpecialLevel(int level) const {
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
