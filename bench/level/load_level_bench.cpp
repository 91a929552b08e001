// LoadLevel of a level of realistic size: destroy the previous level and its copy, instantiate
// the template, clone the capture copy; the frame that follows flushes what was destroyed. With
// the template cached (argument 1) it must stay within 1 % of a frame: the solver loads levels
// thousands of times, and a player's retry must not drop a frame.

#include <filesystem>
#include <fstream>
#include <string>

#include "audio/register_audio.h"
#include "bench/budget.h"
#include "core/level/game_controller.h"
#include "core/register_core.h"
#include "engine/audio/register_audio.h"
#include "engine/core/log.h"
#include "engine/io/resources.h"
#include "engine/io/temp_folder.h"
#include "engine/prefab/template_cache.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/scene.h"

namespace {

// A root with a LevelContent and groups of sprites: about 300 objects, every tenth listed in
// the level's win lists.
std::string LevelText(int groups, int perGroup) {
  std::string children;
  std::string offWin;
  for (int g = 0; g < groups; ++g) {
    std::string items;
    for (int i = 0; i < perGroup; ++i) {
      if (i) items += ",";
      items += R"({"name": "Item)" + std::to_string(i) + R"(", "transform": {"position": [)" +
               std::to_string(i * 0.1) + R"(, 1]}, "components": [{"type": "SpriteRenderer"}]})";
    }
    if (g) children += ",";
    children += R"({"name": "Group)" + std::to_string(g) + R"(", "children": [)" + items + "]}";
    offWin += std::string(g ? "," : "") + "\"Group" + std::to_string(g) + "/Item0\"";
  }
  return R"({"components": [{"type": "LevelContent", "ObjHint": "Group0", "stt": "Group1", )"
         R"("offWin": [)" +
         offWin + R"(]}], "children": [)" + children + "]}";
}

void BM_LoadLevel(benchmark::State& state) {
  eng::Log::SetStderr(false);
  auto& registry = eng::ComponentRegistry::Global();
  eng::RegisterRenderComponents(registry);
  eng::RegisterAudioComponents(registry);
  eng::RegisterTemplateAssets();
  RegisterCore(registry);
  RegisterAudio(registry);

  eng::TempFolder root;
  std::filesystem::create_directories(root.File("Level"));
  std::ofstream(root.File("Level/lv1.json")) << LevelText(30, 10);
  const std::string oldRoot = eng::Resources::Root();
  eng::Resources::SetRoot(root.path());
  {
    eng::Scene scene;
    eng::GameObject* host = scene.CreateObject("GameController", nullptr, false);
    auto* controller = host->AddComponent<GameController>();
    controller->levelParent = scene.CreateObject("LevelParent");
    controller->captureParent = scene.CreateObject("CaptureParent");
    host->SetActive(true);
    scene.Frame(1.0f / 60);
    // With the argument 1 the bench holds the template too, which isolates instantiating and
    // cloning; with 0 only the game holds it, as in play, where a retry keeps the template of
    // the level it reloads (a new level's file is read and parsed once, when it is first
    // loaded).
    std::shared_ptr<eng::Template> keep = state.range(0) ? eng::LoadTemplate("Level/lv1") : nullptr;
    controller->LoadLevel(1);
    if (!controller->liveLevel()) {
      state.SkipWithError("Level/lv1 does not load (errors are in the log)");
      eng::Resources::SetRoot(oldRoot);
      return;
    }
    for (auto _ : state) {
      controller->LoadLevel(1);
      scene.Frame(1.0f / 60);
    }
    state.counters["objects"] = static_cast<double>(
        controller->liveLevel()->GetComponentsInChildren<eng::Transform>(true).size());
  }
  eng::Resources::SetRoot(oldRoot);
  bench::ReportFrameBudget(state, state.range(0) ? 0.01 : 0.02);
}
BENCHMARK(BM_LoadLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
