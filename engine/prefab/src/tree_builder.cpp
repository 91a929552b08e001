#include "tree_builder.h"

#include <typeindex>

namespace eng {
namespace {

Component* CreateComponent(const ComponentType& type, GameObject& object, bool& transformSeen,
                           ReadContext& ctx) {
  if (!type.isTransform) return type.addTo(object);
  if (transformSeen) {
    ctx.Fail("an object has one transform; this is a second one");
    return nullptr;
  }
  transformSeen = true;
  // The plain Transform is already there; only a derived type replaces it.
  Transform& current = *object.transform();
  if (std::type_index(typeid(current)) == type.type) return &current;
  return type.addTo(object);
}

bool ReadComponent(const TemplateComponent& entry, const std::string& objectPath,
                   GameObject& object, bool& transformSeen, const ComponentRegistry& registry,
                   ReadContext& ctx) {
  // Where the context points errors and deferred checks; set only where something can fail
  // or be deferred: most objects of a level are a sprite with no field to read.
  auto here = [&] {
    ctx.objectPath = objectPath;
    ctx.component = entry.type;
    ctx.field.clear();
  };
  // Levels instantiate the same cached template again and again: name lookups once per entry.
  if (entry.resolvedRevision != registry.revision()) {
    entry.resolved = registry.Find(entry.type);
    entry.resolvedRevision = registry.revision();
  }
  const ComponentType* type = entry.resolved;
  if (!type) {
    here();
    return ctx.Fail("unknown component type");
  }
  const bool reads = type->isTransform || type->anyRequired || !entry.fields.empty();
  if (reads) here();
  Component* c = CreateComponent(*type, object, transformSeen, ctx);
  if (!c) return false;
  if (!entry.enabled) c->SetEnabled(false);
  if (!reads) return true;
  for (auto it = entry.fields.begin(); it != entry.fields.end(); ++it) {
    ctx.field = it.key();
    const FieldInfo* field = type->FindField(it.key());
    if (!field) return ctx.Fail("unknown field");
    if (!field->read(*c, *it, ctx)) return false;
  }
  // Checked once every reference of the tree is resolved: the reference fix-ups deferred
  // above run before this one.
  if (type->anyRequired) {
    for (const FieldInfo& field : type->fields) {
      if (!field.required) continue;
      ctx.field = field.name;
      ctx.Defer([c, &field](ReadContext& check) {
        return !field.isEmpty(*c) || check.Fail("required reference is empty");
      });
    }
  }
  ctx.field.clear();
  return true;
}

}  // namespace

bool BuildTemplateObject(const TemplateObject& t, GameObject& object,
                         const ComponentRegistry& registry, ReadContext& ctx) {
  object.SetTag(t.tag);
  object.SetLayer(t.layer);
  object.transform()->SetLocalPlacement(t.position, t.rotation, t.scale);
  bool transformSeen = false;
  for (const TemplateComponent& entry : t.components) {
    if (!ReadComponent(entry, t.path, object, transformSeen, registry, ctx)) return false;
  }
  for (const TemplateObject& child : t.children) {
    GameObject* c = object.scene().CreateObject(child.name, &object, child.active);
    if (!BuildTemplateObject(child, *c, registry, ctx)) return false;
  }
  return true;
}

}  // namespace eng
