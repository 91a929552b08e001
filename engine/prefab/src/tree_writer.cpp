/*
 * Turns live objects back into template JSON. WriteTemplate starts from one object and WriteScene
 * from the scene's roots; both recurse through WriteObject, which appends component entries by way
 * of WriteComponent. Names are always written, while tag, layer, active flag and placement appear
 * only when they differ from the defaults tested here. One WriteContext goes unchanged down the
 * whole tree, and only its root differs between the two entry points.
 */
#include "engine/prefab/tree_writer.h"

#include <typeindex>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "type_name.h"

namespace eng {
namespace {

Json WriteTransform(const Transform& t) {
  Json out = Json::object();
  WriteContext none;
  if (t.localPosition() != Vec3{})
    out["position"] = FieldCodec<Vec3>::Write(t.localPosition(), none);
  // Compared after conversion to Euler angles, so the test is on the very value the output would
  // hold.
  Json rotation = detail::EulerJson(t.localRotation());
  if (rotation != Json::array({0.0, 0.0, 0.0})) out["rotation"] = rotation;
  if (t.localScale() != Vec3{1, 1, 1}) out["scale"] = FieldCodec<Vec3>::Write(t.localScale(), none);
  return out;
}

// Returns false and leaves components untouched when the type is not registered; WriteObject
// ignores the result, so the object is still written without that entry.
bool WriteComponent(const Component& c, Json& components, const ComponentRegistry& registry,
                    const WriteContext& ctx) {
  const ComponentType* type = registry.Find(c);
  if (!type) {
    Log::Error(LogLine(c.gameObject()->path(), ": ", ComponentTypeName(c),
                       ": not in the component registry, left out of the written tree"));
    return false;
  }
  Json entry = Json::object();
  entry["type"] = type->name;
  if (!c.enabled()) entry["enabled"] = false;
  // Unlike the placement, every registered field is written, whatever its value.
  for (const FieldInfo& f : type->fields) entry[f.name] = f.write(c, ctx);
  components.push_back(std::move(entry));
  return true;
}

Json WriteObject(const GameObject& o, const ComponentRegistry& registry, const WriteContext& ctx) {
  Json out = Json::object();
  out["name"] = o.name();
  if (o.tag() != "Untagged") out["tag"] = o.tag();
  if (o.layer() != 0) out["layer"] = o.layer();
  if (!o.activeSelf()) out["active"] = false;
  Json transform = WriteTransform(*o.transform());
  if (!transform.empty()) out["transform"] = std::move(transform);

  Json components = Json::array();
  // A derived transform (a UI rect transform) is an entry of its own, written first so that it
  // replaces the plain one before anything else is added.
  const Transform& t = *o.transform();
  if (std::type_index(typeid(t)) != std::type_index(typeid(Transform))) {
    WriteComponent(t, components, registry, ctx);
  }
  // Starts at 1 because slot 0 is the transform, already handled above.
  for (size_t i = 1; i < o.components().size(); ++i) {
    const Component& c = *o.components()[i];
    if (!c.destroyed()) WriteComponent(c, components, registry, ctx);
  }
  if (!components.empty()) out["components"] = std::move(components);

  Json children = Json::array();
  for (const auto& child : o.children()) {
    // Skipping a destroyed child skips its whole subtree.
    if (!child->destroyed()) children.push_back(WriteObject(*child, registry, ctx));
  }
  if (!children.empty()) out["children"] = std::move(children);
  return out;
}

}  // namespace

Json WriteTemplate(const GameObject& root, const ComponentRegistry& registry) {
  WriteContext ctx;
  // The context holds a non-const pointer, hence the cast.
  ctx.root = const_cast<GameObject*>(&root);
  return WriteObject(root, registry, ctx);
}

Json WriteScene(const Scene& scene, const ComponentRegistry& registry) {
  WriteContext ctx;  // no root: every reference is a scene path
  Json roots = Json::array();
  for (const auto& root : scene.roots()) {
    if (!root->destroyed()) roots.push_back(WriteObject(*root, registry, ctx));
  }
  // A braced pair starting with a string becomes a JSON object, so this gives {"roots": [...]},
  // with an empty array when no root is left.
  return Json{{"roots", std::move(roots)}};
}

}  // namespace eng
