/*
 * Fills the process-wide component registry at start-up: the engine's component types and asset
 * hooks first, then the game's own modules and their snapshot sections. The single entry point
 * fetches the global registry and hands it by reference to two file-local helpers. A static flag
 * makes later calls return at once, so nothing is registered twice by this route.
 */
#include "app/modules.h"

#include <string>

#include "app/game_snapshot.h"
#include "audio/register_audio.h"
#include "core/register_core.h"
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
#if TL_VIDEO_DECODER
#include "engine/video/av/av_video_decoder.h"
#endif
#include "hand/register_hand.h"
#include "services/register_services.h"
#include "traps/register_traps.h"
#include "ui/register_ui.h"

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
  // A failed install is logged with its reason and start-up carries on, so the registrations below
  // still run.
  if (!eng::TtfTextRasterizer::InstallDefault(error)) {
    eng::Log::Error("texts will not show: " + error);
  }
  // The audio device stays the silent one here; the desktop window installs the real one.
  eng::RegisterAudioComponents(registry);
  eng::RegisterAnimComponents(registry);
  eng::RegisterTweenComponents(registry);
  eng::RegisterTemplateAssets();
#if TL_VIDEO_DECODER
  eng::InstallAvVideoDecoder();
#endif
}

void RegisterGame(eng::ComponentRegistry& registry) {
  // Each game module registers here; the snapshot sections of scenario runs with them
  // (app/snapshot.h; docs/scenarios.md lists them).
  RegisterCore(registry);
  RegisterAudio(registry);
  RegisterServices(registry);
  RegisterUi(registry);
  RegisterHand(registry);
  RegisterTraps(registry);
  AddGameSnapshotSections();
}

}  // namespace

void RegisterModules() {
  static bool registered = false;
  if (registered) return;
  // Set before the work begins, so a call nested inside a module's registration returns instead of
  // starting over. It is a plain bool with no lock: first calls must not overlap on different
  // threads.
  registered = true;
  eng::ComponentRegistry& registry = eng::ComponentRegistry::Global();
  RegisterEngine(registry);
  RegisterGame(registry);
}

}  // namespace app
