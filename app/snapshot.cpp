/*
 * Builds the JSON object that describes a scene, out of fixed parts and named sections. Modules
 * put callbacks into one process-wide list through SnapshotSections, and TakeSnapshot writes its
 * own keys first, then merges in what Take collects from those callbacks. Register a section
 * before the snapshot is taken, or it will be missing from it.
 */
#include "app/snapshot.h"

#include <algorithm>
#include <utility>

#include "app/probe.h"
#include "app/stored_value.h"

namespace app {
namespace {

// A function-local static is built on first use, so Add also works from the initialisers of static
// objects in other source files.
std::vector<std::pair<std::string, SnapshotSection>>& Sections() {
  static std::vector<std::pair<std::string, SnapshotSection>> sections;
  return sections;
}

// The names the runner writes itself; a section may not hide them.
bool IsReserved(const std::string& name) {
  // TakeSnapshot merges sections last with update(), which overwrites equal keys; a new fixed key
  // there needs its name here.
  return name == "frame" || name == "time" || name == "keys" || name == "objects" ||
         name == "transforms";
}

}  // namespace

// Replacing a section keeps its position in Names(), while a new one goes to the end.
bool SnapshotSections::Add(const std::string& name, SnapshotSection section) {
  if (IsReserved(name)) return false;
  for (auto& entry : Sections()) {
    if (entry.first == name) {
      entry.second = std::move(section);
      return true;
    }
  }
  Sections().emplace_back(name, std::move(section));
  return true;
}

// Removing a name that is not registered changes nothing.
void SnapshotSections::Remove(const std::string& name) {
  auto& sections = Sections();
  sections.erase(std::remove_if(sections.begin(), sections.end(),
                                [&](const auto& entry) { return entry.first == name; }),
                 sections.end());
}

std::vector<std::string> SnapshotSections::Names() {
  std::vector<std::string> names;
  for (const auto& entry : Sections()) names.push_back(entry.first);
  return names;
}

// The loop holds references into the list, so a section must not call Add or Remove while it runs.
eng::Json SnapshotSections::Take(eng::Scene& scene) {
  eng::Json out = eng::Json::object();
  for (const auto& [name, section] : Sections()) {
    eng::Json content = section(scene);
    if (!content.is_null()) out[name] = std::move(content);
  }
  return out;
}

std::string ObjectState(eng::Scene& scene, const std::string& path) {
  // Searching inactive objects too is what separates "hidden" from "missing".
  eng::GameObject* object = scene.FindIncludingInactive(path);
  if (!object) return "missing";
  return object->activeInHierarchy() ? "shown" : "hidden";
}

eng::Json TakeSnapshot(eng::Scene& scene, const SnapshotRequest& request) {
  eng::Json out = eng::Json::object();
  out["frame"] = request.frame ? *request.frame : scene.clock().frameCount;
  out["time"] = scene.clock().time;
  eng::Json keys = eng::Json::object();
  // An absent key is reported as null rather than left out.
  for (const std::string& key : request.keys) keys[key] = ReadStoredValue(key);
  out["keys"] = std::move(keys);
  eng::Json objects = eng::Json::object();
  for (const std::string& path : request.objects) objects[path] = ObjectState(scene, path);
  out["objects"] = std::move(objects);
  // Unlike "keys" and "objects", which appear even when empty, "transforms" is written only on
  // request.
  if (!request.transforms.empty()) {
    eng::Json transforms = eng::Json::object();
    for (const std::string& path : request.transforms) {
      eng::GameObject* object = scene.FindIncludingInactive(path);
      transforms[path] = object ? ObjectDetails(*object) : eng::Json("missing");
    }
    out["transforms"] = std::move(transforms);
  }
  out.update(SnapshotSections::Take(scene));
  return out;
}

}  // namespace app
