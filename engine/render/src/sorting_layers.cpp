/*
 * Holds the process-wide order of sorting layers; RenderService compares the index from here
 * before order, depth and sequence, so names listed earlier are drawn further back.
 */
#include "engine/render/sorting_layers.h"

#include <algorithm>
#include <set>

#include "engine/core/log.h"

namespace eng {
namespace {

struct LayerTable {
  std::vector<std::string> names{"Default"};
  std::set<std::string> reported;  // unknown names already logged
};

LayerTable& Table() {
  static LayerTable table;
  return table;
}

}  // namespace

void SortingLayers::Set(std::vector<std::string> names) {
  std::vector<std::string> ordered;
  // A missing "Default" goes in front: {"Back", "Front"} becomes {"Default", "Back", "Front"}. If
  // the caller lists it, its place is kept.
  if (std::find(names.begin(), names.end(), "Default") == names.end()) {
    ordered.emplace_back("Default");
  }
  for (auto& name : names) ordered.push_back(std::move(name));
  Table().names = std::move(ordered);
  Table().reported.clear();
}

const std::vector<std::string>& SortingLayers::Names() {
  return Table().names;
}

int SortingLayers::IndexOf(const std::string& name) {
  auto& names = Table().names;
  auto it = std::find(names.begin(), names.end(), name);
  if (it != names.end()) return static_cast<int>(it - names.begin());
  if (Table().reported.insert(name).second) {
    Log::Error(LogLine("unknown sorting layer \"", name, "\", drawn as \"Default\""));
  }
  // Searched for, not assumed to be 0, since Set lets "Default" stand anywhere.
  return static_cast<int>(std::find(names.begin(), names.end(), "Default") - names.begin());
}

}  // namespace eng
