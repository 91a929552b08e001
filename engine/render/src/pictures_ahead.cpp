#include "engine/render/pictures_ahead.h"

#include <set>
#include <string>

#include "engine/prefab/asset.h"
#include "engine/render/sprite.h"

namespace eng {
namespace {

// The fields stay JSON until instantiation, when their types are known: any string that reads
// like a resource path ("art/background") is a candidate.
void CollectPaths(const Json& value, std::set<std::string>& paths) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (text.find('/') != std::string::npos && text.find(' ') == std::string::npos) {
      paths.insert(text);
    }
  } else if (value.is_structured()) {
    for (const Json& item : value) CollectPaths(item, paths);
  }
}

void CollectPaths(const TemplateObject& object, std::set<std::string>& paths) {
  for (const TemplateComponent& component : object.components) {
    CollectPaths(component.fields, paths);
  }
  for (const TemplateObject& child : object.children) CollectPaths(child, paths);
}

}  // namespace

void LoadPicturesAhead(const Template& source) {
  std::set<std::string> paths;
  CollectPaths(source.root(), paths);
  std::string error;
  for (const std::string& path : paths) AssetLoaders::Load<Sprite>(path, error);
}

}  // namespace eng
