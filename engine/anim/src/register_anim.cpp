/*
 * Registers both skeleton components under the names content uses and sends SkeletonData assets
 * through LoadSkeletonData, so fields naming one path share one parsed object.
 */
#include "engine/anim/register_anim.h"

#include "engine/anim/skeleton_animation.h"

namespace eng {

void RegisterAnimComponents(ComponentRegistry& registry) {
  registry.Register<SkeletonAnimation>("SkeletonAnimation");
  registry.Register<SkeletonGraphic>("SkeletonGraphic");
  AssetLoaders::Register<SkeletonData>(
      [](const std::string& path, std::string& error) { return LoadSkeletonData(path, error); });
}

}  // namespace eng
