#include "app/modules.h"

#include <string>

#include "app/game_snapshot.h"
#include "audio/sound_manager/register_sound_manager.h"
#include "core/level/register_level.h"
#include "core/special/register_special.h"
#include "engine/anim/register_anim.h"
#include "engine/audio/register_audio.h"
#include "engine/core/log.h"
#include "engine/physics/register_physics.h"
#include "engine/prefab/component_registry.h"
#include "engine/prefab/template_cache.h"
#include "engine/render/png_writer.h"
#include "engine/render/register_render_components.h"
#include "engine/render/sdl/png_file.h"
#include "engine/render/sdl/sprite_loader.h"
#include "engine/rope/register_rope.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/sdl/ttf_text_rasterizer.h"
#include "hand/drag_hand/register_drag_hand.h"
#include "hand/hint/register_hint.h"
#include "hand/rope_dj/register_rope_dj.h"
#include "hand/target/register_target.h"
#include "services/bridge/register_bridge.h"
#include "ui/controller/register_ui_controller.h"
#include "ui/home/register_home.h"
#include "ui/list_level/register_list_level.h"
#include "ui/rate/register_rate.h"
#include "ui/widgets/register_widgets.h"

namespace app {
namespace {

void RegisterEngine(eng::ComponentRegistry& registry) {
  eng::RegisterPhysicsComponents(registry);
  eng::RegisterRopeComponents(registry);
  eng::RegisterRenderComponents(registry);
  eng::SpriteLoader::Register();
  eng::InstallPngWriter(&eng::WritePng);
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
  // Each game module registers here; the snapshot sections of scenario runs with them
  // (app/snapshot.h; docs/scenarios.md lists them).
  RegisterLevelComponents(registry);
  RegisterSpecialComponents(registry);
  RegisterSoundManagerComponents(registry);
  RegisterBridgeComponents(registry);
  RegisterUiControllerComponents(registry);
  RegisterHomeComponents(registry);
  RegisterRateComponents(registry);
  RegisterListLevelComponents(registry);
  RegisterWidgetComponents(registry);
  RegisterDragHandComponents(registry);
  RegisterHintComponents(registry);
  RegisterTargetComponents(registry);
  RegisterRopeDJComponents(registry);
  AddGameSnapshotSections();
}

}  // namespace

void RegisterModules() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  eng::ComponentRegistry& registry = eng::ComponentRegistry::Global();
  RegisterEngine(registry);
  RegisterGame(registry);
}

}  // namespace app
