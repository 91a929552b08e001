/*
 * Keeps one process-wide ordered list of layer names and turns a name into its position in that
 * list.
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
  // "Default" must always be in the list, because IndexOf falls back to its position for unknown
  // names.
  if (std::find(names.begin(), names.end(), "Default") == names.end()) {
    names.insert(names.begin(), "Default");
  }
  Table().names = std::move(names);
  Table().reported.clear();
}

const std::vector<std::string>& SortingLayers::Names() {
  return Table().names;
}

int SortingLayers::IndexOf(const std::string& name) {
  auto& names = Table().names;
  auto it = std::find(names.begin(), names.end(), name);
  if (it != names.end()) return static_cast<int>(it - names.begin());
  // insert reports true only for a new name, so each unknown name is logged once until Set clears
  // the record.
  if (Table().reported.insert(name).second) {
    Log::Error(LogLine("unknown sorting layer \"", name, "\", drawn as \"Default\""));
  }
  return static_cast<int>(std::find(names.begin(), names.end(), "Default") - names.begin());
}

}  // namespace eng
