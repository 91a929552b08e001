/*
 * Reads one value of the running game as JSON and compares it with what a script expects.
 * ReadProbe takes one of three routes: a snapshot path, an object's own details or a reflected
 * component field. Dotted tails are then resolved by FollowPath. A value that cannot be read gives
 * nullopt and a reason in why, which leaves the caller to decide whether to try again or to report
 * it. Comparison::Holds judges the value afterwards and never touches the scene.
 */
#include "app/probe.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "app/snapshot.h"
#include "app/stored_value.h"
#include "engine/prefab/component_registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace app {
namespace {

eng::Json Vector(eng::Vec3 v) {
  return eng::Json::array({eng::detail::ShortestDouble(v.x), eng::detail::ShortestDouble(v.y),
                           eng::detail::ShortestDouble(v.z)});
}

eng::Json ColorJson(eng::Color c) {
  return eng::Json::array({eng::detail::ShortestDouble(c.r), eng::detail::ShortestDouble(c.g),
                           eng::detail::ShortestDouble(c.b), eng::detail::ShortestDouble(c.a)});
}

// The alpha of the canvas groups from the object up, as the interface multiplies them.
float GroupAlpha(const eng::GameObject& object) {
  // Starts at 1, so an object with no group above it keeps its own alpha; two nested groups of 0.5
  // give 0.25.
  float alpha = 1;
  for (const eng::GameObject* o = &object; o; o = o->parent()) {
    if (const auto* group = o->GetComponent<eng::CanvasGroup>()) alpha *= group->alpha();
  }
  return alpha;
}

// Splits "position.1" into the field's name and the tail after it.
void SplitField(const std::string& field, std::string& name, std::string& tail) {
  // Only the first dot splits: "positions.2.1" becomes "positions" and "2.1", and the tail is left
  // for FollowPath to take apart. Without a dot the whole text is the name and the tail is empty.
  size_t dot = field.find('.');
  name = field.substr(0, dot);
  tail = dot == std::string::npos ? std::string() : field.substr(dot + 1);
}

// Returns a copy, since FollowPath points into value and callers pass in locals that are gone once
// they return.
std::optional<eng::Json> Follow(const eng::Json& value, const std::string& tail,
                                const std::string& what, std::string& why) {
  if (tail.empty()) return value;
  const eng::Json* found = FollowPath(value, tail);
  if (!found) {
    why = what + " has no \"" + tail + "\" (its value is " + value.dump() + ")";
    return std::nullopt;
  }
  return *found;
}

std::optional<eng::Json> ReadSnapshotPath(eng::Scene& scene, const std::string& path,
                                          int64_t runFrame, std::string& why) {
  std::string head, rest;
  SplitField(path, head, rest);
  // Stored keys and object states are read for the name asked, whatever the script's own
  // snapshot lists.
  if (head == "keys" || head == "objects") {
    if (rest.empty()) {
      why = "\"" + path + "\" names no " + (head == "keys" ? "key" : "object");
      return std::nullopt;
    }
    // The rest is taken whole as the key or object path, so a dot in it belongs to the name and
    // cannot index into the value.
    return head == "keys" ? ReadStoredValue(rest) : eng::Json(ObjectState(scene, rest));
  }
  SnapshotRequest request;
  request.frame = runFrame;
  eng::Json snapshot = TakeSnapshot(scene, request);
  // A section is absent while its objects are not in the scene, so this can fail in one frame and
  // succeed in a later one.
  if (!snapshot.contains(head)) {
    why = "the snapshot has no \"" + head + "\" now";
    return std::nullopt;
  }
  return Follow(snapshot[head], rest, head, why);
}

// Tells two failures apart for the caller: reflected is null when the type name is not registered,
// while a null result with reflected set means that the object has no such component. Names must
// match exactly, so asking for a base type does not find a component registered under a derived
// type's name. With several of the same type, the first one in the object's list is returned.
const eng::Component* FindComponent(const eng::GameObject& object, const std::string& type,
                                    const eng::ComponentType*& reflected) {
  const eng::ComponentRegistry& registry = eng::ComponentRegistry::Global();
  reflected = registry.Find(type);
  if (!reflected) return nullptr;
  // The transform is reached through its own accessor, and its registered name still has to be the
  // one asked for.
  if (reflected->isTransform) {
    const eng::ComponentType* own = registry.Find(*object.transform());
    return own && own->name == type ? object.transform() : nullptr;
  }
  for (const auto& component : object.components()) {
    const eng::ComponentType* own = registry.Find(*component);
    if (own && own->name == type) return component.get();
  }
  return nullptr;
}

bool IsNumberOrBool(const eng::Json& j) {
  return j.is_number() || j.is_boolean();
}

double AsNumber(const eng::Json& j) {
  return j.is_boolean() ? (j.get<bool>() ? 1.0 : 0.0) : j.get<double>();
}

// Numbers and booleans compare by value at any array depth, so [1, 0] equals [true, false].
// Everything else, objects included, uses plain JSON equality, so inside an object true does not
// equal 1.
bool Same(const eng::Json& found, const eng::Json& expected) {
  if (IsNumberOrBool(found) && IsNumberOrBool(expected)) {
    return AsNumber(found) == AsNumber(expected);
  }
  if (found.is_array() && expected.is_array()) {
    if (found.size() != expected.size()) return false;
    for (size_t i = 0; i < found.size(); ++i) {
      if (!Same(found[i], expected[i])) return false;
    }
    return true;
  }
  return found == expected;
}

// Walks nested arrays in step and applies the tolerance to each number separately. The limit
// itself passes: 1.5 is near 1.25 within 0.25. A boolean found here fails, unlike in Same. The
// expected leaves must be numbers, because get throws on other types.
bool Near(const eng::Json& found, const eng::Json& expected, double tolerance) {
  if (expected.is_array()) {
    if (!found.is_array() || found.size() != expected.size()) return false;
    for (size_t i = 0; i < found.size(); ++i) {
      if (!Near(found[i], expected[i], tolerance)) return false;
    }
    return true;
  }
  return found.is_number() && std::fabs(found.get<double>() - expected.get<double>()) <= tolerance;
}

}  // namespace

std::string Probe::Describe() const {
  if (!snapshotPath.empty()) return snapshotPath;
  return object + " " + (component.empty() ? field : component + "." + field);
}

std::string Comparison::Describe() const {
  std::ostringstream out;
  switch (kind) {
    case Kind::Equals:
      out << "equals " << expected.dump();
      break;
    case Kind::Near:
      out << "near " << expected.dump() << " (within " << tolerance << ")";
      break;
    case Kind::In:
      out << "in " << expected.dump();
      break;
    case Kind::OneOf:
      out << "one of " << expected.dump();
      break;
  }
  return out.str();
}

bool Comparison::Holds(const eng::Json& found) const {
  switch (kind) {
    case Kind::Equals:
      return Same(found, expected);
    case Kind::Near:
      return Near(found, expected, tolerance);
    case Kind::In:
      // Both ends belong to the range. The expected value must be an array of two numbers, which
      // is not checked here.
      return found.is_number() && found.get<double>() >= expected[0].get<double>() &&
             found.get<double>() <= expected[1].get<double>();
    case Kind::OneOf:
      for (const eng::Json& candidate : expected) {
        if (Same(found, candidate)) return true;
      }
      return false;
  }
  return false;
}

// The result points into value and is valid only as long as value lives unchanged. Each call uses
// up one array index or one object key and recurses with the rest of the tail.
const eng::Json* FollowPath(const eng::Json& value, const std::string& tail) {
  if (tail.empty()) return &value;
  if (value.is_array()) {
    size_t dot = tail.find('.');
    std::string index = tail.substr(0, dot);
    // Digits only, so "-1" or a name gives null before it can reach the number conversion.
    if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos) {
      return nullptr;
    }
    size_t i = std::stoul(index);
    if (i >= value.size()) return nullptr;
    return FollowPath(value[i], dot == std::string::npos ? "" : tail.substr(dot + 1));
  }
  if (!value.is_object()) return nullptr;
  // The longest key first: "objects.Level.v2.state" finds the key "Level.v2" if there is one.
  std::vector<size_t> ends = {tail.size()};
  // Collects the possible key ends from long to short: "a.b.c" gives 5, 3 and 1. Stopping at dot 0
  // rules out an empty key and keeps dot - 1 from wrapping around.
  for (size_t dot = tail.rfind('.'); dot != std::string::npos && dot > 0;
       dot = tail.rfind('.', dot - 1)) {
    ends.push_back(dot);
  }
  for (size_t end : ends) {
    auto it = value.find(tail.substr(0, end));
    if (it == value.end()) continue;
    if (end == tail.size()) return &*it;
    // A matching key that leads nowhere does not end the search. With {"a.b": 1, "a": {"b": {"c":
    // 2}}} and the tail "a.b.c", the key "a.b" is found first but has no "c", so the shorter key
    // "a" is tried and gives 2.
    if (const eng::Json* found = FollowPath(*it, tail.substr(end + 1))) return found;
  }
  return nullptr;
}

eng::Json ObjectDetails(const eng::GameObject& object) {
  const eng::Transform& t = *object.transform();
  eng::Json out = {{"activeSelf", object.activeSelf()},
                   {"activeInHierarchy", object.activeInHierarchy()},
                   {"localPosition", Vector(t.localPosition())},
                   {"position", Vector(t.position())},
                   {"localRotation", eng::detail::EulerJson(t.localRotation())},
                   {"rotation", eng::detail::EulerJson(t.rotation())},
                   {"localScale", Vector(t.localScale())},
                   {"lossyScale", Vector(t.lossyScale())}};
  std::optional<eng::Color> color;
  // An interface graphic wins over a sprite when the object has both; with neither, "color" and
  // "alpha" are left out.
  if (const auto* graphic = object.GetComponent<eng::Graphic>()) {
    color = graphic->DrawColor(1);  // with a button's state tint
  } else if (const auto* sprite = object.GetComponent<eng::SpriteRenderer>()) {
    color = sprite->color;
  }
  if (color) {
    out["color"] = ColorJson(*color);
    // The fourth number of "color" stays without the groups. A colour alpha of 0.5 under a group
    // of 0.5 reads 0.5 there and 0.25 here.
    out["alpha"] = eng::detail::ShortestDouble(color->a * GroupAlpha(object));
  }
  return out;
}

std::optional<eng::Json> ReadProbe(eng::Scene& scene, const Probe& probe, int64_t runFrame,
                                   std::string& why) {
  if (!probe.snapshotPath.empty()) {
    return ReadSnapshotPath(scene, probe.snapshotPath, runFrame, why);
  }
  eng::GameObject* object = scene.FindIncludingInactive(probe.object);
  if (!object) {
    why = "no object at \"" + probe.object + "\"";
    return std::nullopt;
  }
  std::string name, tail;
  SplitField(probe.field, name, tail);
  if (probe.component.empty()) {
    eng::Json details = ObjectDetails(*object);
    // Checked first because indexing a missing name would add a null entry. The message lists the
    // names this object does have, which differ with its graphic.
    if (!details.contains(name)) {
      why = probe.object + " has no \"" + name + "\" (an object has " + [&] {
        std::string names;
        for (auto& [key, value] : details.items()) {
          names += (names.empty() ? "" : ", ") + key;
        }
        return names;
      }() + ")";
      return std::nullopt;
    }
    return Follow(details[name], tail, probe.object + " " + name, why);
  }
  const eng::ComponentType* type = nullptr;
  const eng::Component* component = FindComponent(*object, probe.component, type);
  if (!type) {
    why = "no component type \"" + probe.component + "\" is registered";
    return std::nullopt;
  }
  if (!component) {
    why = probe.object + " has no " + probe.component;
    return std::nullopt;
  }
  const eng::FieldInfo* field = type->FindField(name);
  // Whether a component runs is every component's own state (a collider switched on and off by
  // a timer), not a reflected field.
  if (!field && name == "enabled") return Follow(component->enabled(), tail, probe.component, why);
  if (!field) {
    why = probe.component + " has no field \"" + name + "\"";
    return std::nullopt;
  }
  // No root: references read back as scene paths, the way a scene file writes them.
  eng::Json value = field->write(*component, eng::WriteContext{});
  return Follow(value, tail, probe.component + "." + name, why);
}

}  // namespace app
