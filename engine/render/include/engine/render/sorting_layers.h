#pragma once
// Sorting layers by name, drawn in list order (first at the back). Within a layer, renderers
// are drawn by their order in layer; world renderers and camera-space canvases sort together
// (overlay canvases sort the same way among themselves, drawn after every camera).

#include <string>
#include <vector>

namespace eng {

class SortingLayers {
 public:
  /// The drawing order of the layers; "Default" is added at the front if missing.
  static void Set(std::vector<std::string> names);
  static const std::vector<std::string>& Names();
  /// Position of a layer in the list; an unknown name sorts as "Default" (logged once).
  static int IndexOf(const std::string& name);
};

}  // namespace eng
