#include "app/modules.h"

#include "engine/prefab/template_cache.h"

namespace app {

void RegisterModules() {
  eng::RegisterTemplateAssets();
}

}  // namespace app
