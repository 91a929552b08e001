/*
 * Turns template and scene text into TemplateObject trees, checking structure and placement on the
 * way. ParseDocument makes the JSON, then ParseObject reads one object and calls itself for the
 * children. A ReadContext travels along and is kept pointing at the object, component and field
 * being read, so that an error can name the spot. The first fault ends the whole parse through a
 * chain of false returns.
 */
#include "engine/prefab/template.h"

#include <cmath>
#include <optional>

#include "engine/io/resources.h"
#include "engine/prefab/json_text.h"

namespace eng {
namespace {

// Splits an entry into type, enabled flag and untouched fields. Until the type is known, errors
// can only go by position, such as "components[2]"; after that they use the type name. Whether the
// type is registered is not checked here.
bool ParseComponent(const Json& j, size_t index, TemplateComponent& out, ReadContext& ctx) {
  ctx.component = "components[" + std::to_string(index) + "]";
  if (!j.is_object()) return ctx.Fail("expected {\"type\": \"Name\", ...fields}");
  auto type = j.find("type");
  if (type == j.end() || !type->is_string() || type->get<std::string>().empty()) {
    return ctx.Fail("expected a \"type\" naming the component");
  }
  out.type = type->get<std::string>();
  ctx.component = out.type;
  // An entry with nothing but a type thus gets an empty object rather than null fields.
  out.fields = Json::object();
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "type") continue;
    if (it.key() == "enabled") {
      ctx.field = "enabled";
      if (!FieldCodec<bool>::Read(*it, out.enabled, ctx)) return false;
      ctx.field.clear();
      continue;
    }
    out.fields[it.key()] = *it;
  }
  return true;
}

// Checks just the part that key names, right after it was read. Rotation passes through unchecked,
// because ParseTransform tests its angles while they are still degrees.
bool CheckPlacement(const TemplateObject& o, const std::string& key, ReadContext& ctx) {
  auto within = [](float v, float limit) { return std::fabs(v) <= limit; };
  if (key == "position") {
    for (float v : {o.position.x, o.position.y, o.position.z}) {
      if (!within(v, kMaxContentPosition)) {
        // The limits are written out in these messages, so a change to the constants in template.h
        // must be repeated here.
        return ctx.Fail("expected coordinates from -100000 to 100000 units");
      }
    }
  } else if (key == "scale") {
    for (float v : {o.scale.x, o.scale.y, o.scale.z}) {
      // Zero is let through first, then only the size counts: -2 passes as a mirror, 0.00005 is
      // below 0.0001 and fails.
      if (v != 0 && (std::fabs(v) < kMinContentScale || std::fabs(v) > kMaxContentScale)) {
        return ctx.Fail("expected each scale to be 0 or of a size from 0.0001 to 10000");
      }
    }
  }
  return true;
}

bool ParseTransform(const Json& j, TemplateObject& out, ReadContext& ctx) {
  ctx.component = "transform";
  if (!j.is_object()) return ctx.Fail("expected {\"position\", \"rotation\", \"scale\"}");
  for (auto it = j.begin(); it != j.end(); ++it) {
    ctx.field = it.key();
    bool ok = true;
    if (it.key() == "position") {
      ok = FieldCodec<Vec3>::Read(*it, out.position, ctx);
    } else if (it.key() == "rotation") {
      float degrees[3] = {0, 0, 0};
      ok = detail::ReadFloats(*it, degrees, 3, 3, ctx, "Euler degrees [x, y, z]");
      for (size_t i = 0; ok && i < 3; ++i) {
        // Tested before the conversion, since a quaternion no longer shows the number of turns:
        // 7200 degrees would look the same as 0.
        if (std::fabs(degrees[i]) > kMaxContentRotation) {
          ok = ctx.Fail("expected angles from -3600 to 3600 degrees");
        }
      }
      // Of unit length once here, so that every instance takes it as it is.
      if (ok) out.rotation = Quat::FromEuler({degrees[0], degrees[1], degrees[2]}).Normalized();
    } else if (it.key() == "scale") {
      ok = FieldCodec<Vec3>::Read(*it, out.scale, ctx);
      // A 2D scale leaves z as it is: 1.
      if (ok && it->size() == 2) out.scale.z = 1;
    } else {
      ok = ctx.Fail("unknown field");
    }
    if (ok) ok = CheckPlacement(out, it.key(), ctx);
    if (!ok) return false;
  }
  ctx.field.clear();
  return true;
}

// Reads the object's own keys first and its children last. The caller supplies path, because
// errors need it before the name has been read; defaultName stays when there is no "name" key.
bool ParseObject(const Json& j, const std::string& path, const std::string& defaultName,
                 TemplateObject& out, ReadContext& ctx) {
  ctx.objectPath = path;
  ctx.component.clear();
  ctx.field.clear();
  if (!j.is_object()) return ctx.Fail("expected an object {\"name\": ..., ...}");
  out.path = path;
  out.name = defaultName;
  const Json* children = nullptr;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    ctx.component = key;
    ctx.field.clear();
    bool ok = true;
    if (key == "name") {
      ok = FieldCodec<std::string>::Read(*it, out.name, ctx);
      // Paths are joined with '/', so an object named "a/b" could not be told from a child b of a.
      if (ok && (out.name.empty() || out.name.find('/') != std::string::npos)) {
        ok = ctx.Fail("a name must be non-empty and without '/'");
      }
    } else if (key == "tag") {
      ok = FieldCodec<std::string>::Read(*it, out.tag, ctx);
    } else if (key == "layer") {
      ok = FieldCodec<int>::Read(*it, out.layer, ctx);
      if (ok && (out.layer < 0 || out.layer > 31)) ok = ctx.Fail("expected a layer from 0 to 31");
    } else if (key == "active") {
      ok = FieldCodec<bool>::Read(*it, out.active, ctx);
    } else if (key == "transform") {
      ok = ParseTransform(*it, out, ctx);
    } else if (key == "components") {
      if (!it->is_array()) {
        ok = ctx.Fail("expected an array");
      } else {
        out.components.resize(it->size());
        for (size_t i = 0; ok && i < it->size(); ++i) {
          ok = ParseComponent((*it)[i], i, out.components[i], ctx);
        }
      }
    } else if (key == "children") {
      if (!it->is_array()) ok = ctx.Fail("expected an array");
      // Only remembered for now: parsing a child overwrites ctx.objectPath, and a fault in a later
      // key of this object would then be reported under the child's path.
      children = &*it;
    } else {
      ctx.component.clear();
      ok = ctx.Fail("unknown key \"" + key + "\"");
    }
    if (!ok) return false;
  }
  // The root's own name stays out of paths: they start below it.
  if (children) {
    // Sized before the recursion, as each call holds a reference to its element and growing the
    // vector would move it.
    out.children.resize(children->size());
    for (size_t i = 0; i < children->size(); ++i) {
      const Json& c = (*children)[i];
      // The name is read ahead to form the path; the fallback has to match the default name passed
      // to ParseObject below. A "Cell" under the root gets the path "Cell", and under "Board" it
      // gets "Board/Cell". A name that isn't a string uses the fallback here and is left for
      // ParseObject to judge.
      std::string name = "GameObject";
      if (c.is_object()) {
        auto n = c.find("name");
        if (n != c.end() && n->is_string()) name = n->get<std::string>();
      }
      std::string childPath = path.empty() ? name : path + "/" + name;
      if (!ParseObject(c, childPath, "GameObject", out.children[i], ctx)) return false;
    }
  }
  return true;
}

bool ParseDocument(const std::string& text, const std::string& file, Json& out,
                   std::string& error) {
  std::string parseError;
  if (ParseJsonText(text, out, parseError)) return true;
  error = file + ": malformed JSON: " + parseError;
  return false;
}

// "content/Level/lv12.json" gives "lv12" and "a.b.json" gives "a.b". A leading dot does not count
// as an extension, so ".json" stays whole.
std::string Stem(const std::string& file) {
  size_t slash = file.find_last_of('/');
  std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

std::shared_ptr<Template> Template::Parse(const std::string& text, const std::string& file,
                                          const std::string& defaultName, std::string& error) {
  Json j;
  if (!ParseDocument(text, file, j, error)) return nullptr;
  auto t = std::make_shared<Template>();
  t->file_ = file;
  ReadContext ctx;
  ctx.file = file;
  // The empty path marks the template root, which keeps its name out of the paths of its
  // descendants.
  if (!ParseObject(j, "", defaultName.empty() ? "GameObject" : defaultName, t->root_, ctx)) {
    error = ctx.error();
    return nullptr;
  }
  return t;
}

std::shared_ptr<Template> Template::ReadFile(const std::string& file, std::string& error,
                                             const std::string& shownAs) {
  const std::string& shown = shownAs.empty() ? file : shownAs;
  std::string why;
  std::optional<std::string> text = Resources::ReadFile(file, &why);
  if (!text) {
    error = shown + ": " + why;
    return nullptr;
  }
  // Errors use the shown name, but the root's default name comes from the real file.
  return Parse(*text, shown, Stem(file), error);
}

// Fills out as it goes, so after a false return it may hold some of the roots and should not be
// used.
bool SceneDocument::Parse(const std::string& text, const std::string& file, SceneDocument& out,
                          std::string& error) {
  Json j;
  if (!ParseDocument(text, file, j, error)) return false;
  out.file = file;
  out.roots.clear();
  ReadContext ctx;
  ctx.file = file;
  auto roots = j.is_object() ? j.find("roots") : j.end();
  // The order matters: roots is dereferenced only once it is known to be a found key. The size
  // test refuses extra keys beside "roots".
  if (!j.is_object() || roots == j.end() || !roots->is_array() || j.size() != 1) {
    error = file + ": expected {\"roots\": [objects]}";
    return false;
  }
  const Json& list = *roots;
  out.roots.resize(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& r = list[i];
    // A scene root must have its name up front because, unlike a template root's, it begins every
    // path below it: "Canvas", then "Canvas/Home".
    auto n = r.is_object() ? r.find("name") : r.end();
    if (n == r.end() || !n->is_string() || n->get<std::string>().empty()) {
      error = file + ": roots[" + std::to_string(i) + "]: a root object needs a name";
      return false;
    }
    if (!ParseObject(r, n->get<std::string>(), "GameObject", out.roots[i], ctx)) {
      error = ctx.error();
      return false;
    }
  }
  return true;
}

}  // namespace eng
