/*
 * Builds a live tree from a parsed template in a fixed order: an inactive root, its contents, the
 * references collected in the ReadContext, then the root's own active flag. If building or
 * resolving fails, the half-made root is destroyed, the error is logged and null is returned.
 */
#include "engine/prefab/instantiate.h"

#include "engine/core/log.h"
#include "tree_builder.h"

namespace eng {

GameObject* Instantiate(const Template& t, GameObject* parent, const ComponentRegistry& registry) {
  Scene* scene = parent ? &parent->scene() : Scene::Current();
  if (!scene) {
    Log::Error(t.file() + ": no scene to instantiate into");
    return nullptr;
  }
  return Instantiate(t, *scene, parent, registry);
}

GameObject* Instantiate(const Template& t, Scene& scene, GameObject* parent,
                        const ComponentRegistry& registry) {
  // Built asleep: the root stays inactive until every field and reference is in place.
  GameObject* root = scene.CreateObject(t.root().name, parent, false);
  ReadContext ctx;
  ctx.file = t.file();
  ctx.root = root;
  ctx.scene = &scene;
  if (!BuildTemplateObject(t.root(), *root, registry, ctx) || !ctx.RunFixups()) {
    scene.DestroyImmediate(root);
    Log::Error(ctx.error());
    return nullptr;
  }
  root->SetActive(t.root().active);
  return root;
}

}  // namespace eng
