#pragma once
// SpecialGameController: loads the special-level table when the scene is created and tells the
// level loader which level numbers use a special template, and where it is.
//
// A missing or malformed table is one error line; the controller then holds no entries, so
// every level loads its ordinary template. A bad entry is one error line at start and is left
// out; the rest of the table still counts.

#include <string>
#include <vector>

#include "core/special/special_level.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"

class SpecialGameController : public eng::Component {
 public:
  /// The controller of the running scene; null when there is none.
  static inline SpecialGameController* instance = nullptr;

  /// Prefix of a special template's resource path.
  static constexpr const char* SpecialLevelPath = "SpecialLevel/";

  /// The table's resource file, relative to the resource root.
  std::string path = "SpecialLevel.json";
  /// The loaded table, in file order.
  std::vector<SpecialLevel> specialLevels;

  /// Some entry replaces this level.
  bool IsSpecialLevel(int level) const;
  /// "SpecialLevel/<name>" of the first entry for this level; "" (and an error line) if none.
  std::string GetSpecialLevelPath(int level) const;

  static void Reflect(eng::Fields<SpecialGameController>&) {}

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Load();
};
