#include "app/modules.h"

#include <string>

#include "app/title_screen.h"
#include "engine/anim/register_anim.h"
#include "engine/audio/register_audio.h"
#include "engine/core/log.h"
#include "engine/physics/register_physics.h"
#include "engine/prefab/component_registry.h"
#include "engine/prefab/template_cache.h"
#include "engine/render/register_render_components.h"
#include "engine/render/sdl/sprite_loader.h"
#include "engine/rope/register_rope.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/sdl/ttf_text_rasterizer.h"
#include "hand/rope_dj/register_rope_dj.h"

namespace app {
namespace {

void RegisterEngine(eng::ComponentRegistry& registry) {
  eng::RegisterPhysicsComponents(registry);
  eng::RegisterRopeComponents(registry);
  eng::RegisterRenderComponents(registry);
  eng::SpriteLoader::Register();
  eng::RegisterUiComponents(registry);
  std::string error;
  if (!eng::TtfTextRasterizer::InstallDefault(error)) {
    eng::Log::Error("texts will not show: " + error);
  }
  // The audio device stays the silent one here; the desktop window installs the real one.
  eng::RegisterAudioComponents(registry);
  eng::RegisterAnimComponents(registry);
  eng::RegisterTweenComponents(registry);
  eng::RegisterTemplateAssets();
}

void RegisterGame(eng::ComponentRegistry& registry) {
  RegisterRopeDJComponents(registry);
  // The game's level, hand, sound and screen modules register here, each with the snapshot
  // sections it owns (app/snapshot.h; the sections are listed in docs/scenarios.md).
}

}  // namespace

void RegisterModules() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  eng::ComponentRegistry& registry = eng::ComponentRegistry::Global();
  RegisterEngine(registry);
  RegisterGame(registry);
  RegisterTitleScreen(registry);
}

}  // namespace app
