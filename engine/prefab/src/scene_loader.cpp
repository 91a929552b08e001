/*
 * Brings a scene file into a live scene: text is read, parsed into a SceneDocument and built root
 * by root, all or nothing. One ReadContext serves all the roots, so their references are resolved
 * together at the end.
 */
#include "engine/prefab/scene_loader.h"

#include "engine/core/log.h"
#include "engine/io/resources.h"
#include "engine/prefab/template_cache.h"
#include "tree_builder.h"

namespace eng {

std::optional<std::vector<GameObject*>> LoadScene(const std::string& resourcePath, Scene& scene,
                                                  const ComponentRegistry& registry) {
  std::string shown = ShownFileFor(resourcePath, ".json");
  std::string why;
  std::optional<std::string> text =
      Resources::ReadFile(Resources::FileFor(resourcePath, ".json"), &why);
  if (!text) {
    Log::Error(shown + ": " + why);
    return std::nullopt;
  }
  SceneDocument document;
  std::string error;
  if (!SceneDocument::Parse(*text, shown, document, error)) {
    Log::Error(error);
    return std::nullopt;
  }
  return BuildScene(document, scene, registry);
}

std::optional<std::vector<GameObject*>> BuildScene(const SceneDocument& document, Scene& scene,
                                                   const ComponentRegistry& registry) {
  // ctx.root is not set, unlike in Instantiate: references here are paths from the scene's roots.
  ReadContext ctx;
  ctx.file = document.file;
  ctx.scene = &scene;
  std::vector<GameObject*> roots;
  bool ok = true;
  // Every root is built asleep before any reference is resolved: they may point at each other.
  for (const TemplateObject& t : document.roots) {
    GameObject* root = scene.CreateObject(t.name, nullptr, false);
    // Recorded before it is filled, so a root whose build fails halfway is destroyed with the
    // earlier ones.
    roots.push_back(root);
    if (!BuildTemplateObject(t, *root, registry, ctx)) {
      ok = false;
      break;
    }
  }
  if (!ok || !ctx.RunFixups()) {
    for (GameObject* root : roots) scene.DestroyImmediate(root);
    Log::Error(ctx.error());
    return std::nullopt;
  }
  // Reached only when no root broke off the loop above, so roots[i] still matches
  // document.roots[i].
  for (size_t i = 0; i < roots.size(); ++i) roots[i]->SetActive(document.roots[i].active);
  return roots;
}

}  // namespace eng
