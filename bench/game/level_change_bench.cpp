// The worst frame of a change to a level seen for the first time, made as the game makes it:
// the screen's fade covers it for half a second, the level loads in the frame the cover is
// complete, and the new level is drawn while the fade uncovers it. Frames are paced at 60 a second
// as on a device, so a worker thread has the time between them, and drawn on a small headless
// screen so that every picture the level shows is needed. Every picture and every parsed template
// is forgotten before each change, which makes each one a first load.
//
// One row per kind of level, each the heaviest shipped level of its kind (the most objects):
// a plain level, a hazard level and a special level. The target: no frame of the change above
// 5 % of the budget, with the level read when the cover starts, as the game does. The special
// level is measured once more with the level read in the frame of the change, for the
// comparison.
//
// Each iteration is one change, timed by its worst frame. A frame's time is its wall time less
// the time its thread stood ready while the system ran something else on its core (the thread's
// run-queue delay): on a machine shared with other work a frame can lose its core for a whole
// time slice, 3 to 5 ms, at any frame of the fade, and that is not the game's doing. Time the
// frame spends waiting for the game's own threads (a read not finished) is sleep, not run-queue
// delay, and stays in. worst_frame_ratio, set against the target (of_target), is the worst frame
// of all the changes: every change must keep to it. wall_worst_ratio is the worst by the wall
// clock alone, median_change_ratio the median change's worst frame, and frame_ratio the median
// of every frame the changes drew (an ordinary frame of the fade on this machine). core_lost_ms
// is the time the frames of all the changes stood waiting for a core.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/budget.h"
#include "bench/game/game_scene.h"
#include "core/settings/section_settings.h"
#include "core/special/special_game_controller.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/sdl/headless_renderer.h"
#include "engine/prefab/template_cache.h"
#include "engine/render/sdl/sprite_loader.h"
#include "ui/controller/ui_controller.h"

namespace {

using Clock = std::chrono::steady_clock;

// The cover, the uncovering and a few frames more.
constexpr int kChangeFrames = static_cast<int>(2 * UIController::kFadeScreenTime * 60) + 10;
constexpr int kSettleFrames = 60;
constexpr std::chrono::microseconds kFrameTime{16667};
constexpr double kWorstFrameTarget = 0.05;

enum class LevelKind { Plain, Hazard, Special };

// How long the calling thread has stood ready to run without a core, in seconds: the second
// figure of Linux's per-thread scheduler statistics. Zero where they cannot be read.
class RunQueueDelay {
 public:
  RunQueueDelay() : fd_(open("/proc/thread-self/schedstat", O_RDONLY)) {}
  ~RunQueueDelay() {
    if (fd_ >= 0) close(fd_);
  }
  RunQueueDelay(const RunQueueDelay&) = delete;
  RunQueueDelay& operator=(const RunQueueDelay&) = delete;

  double seconds() const {
    char text[96];
    const ssize_t length = fd_ >= 0 ? pread(fd_, text, sizeof text - 1, 0) : -1;
    if (length <= 0) return 0;
    text[length] = '\0';
    unsigned long long running = 0, waiting = 0;
    if (std::sscanf(text, "%llu %llu", &running, &waiting) != 2) return 0;
    return static_cast<double>(waiting) * 1e-9;
  }

 private:
  int fd_;
};

size_t ObjectCount(const eng::TemplateObject& object) {
  size_t count = 1;
  for (const eng::TemplateObject& child : object.children) count += ObjectCount(child);
  return count;
}

bool HasComponent(const eng::TemplateObject& object, const char* type) {
  for (const eng::TemplateComponent& component : object.components) {
    if (component.type == type) return true;
  }
  for (const eng::TemplateObject& child : object.children) {
    if (HasComponent(child, type)) return true;
  }
  return false;
}

// A hazard level sounds its hazards; a plain one has neither hazards nor traps.
bool IsKind(const eng::TemplateObject& root, LevelKind kind) {
  const bool hazard = HasComponent(root, "HazardSound");
  if (kind == LevelKind::Hazard) return hazard;
  return !hazard && !HasComponent(root, "TrapGameEffect");
}

// The shipped level of that kind with the most objects; 0 when there is none.
int HeaviestLevel(LevelKind kind) {
  const SpecialGameController* special = SpecialGameController::instance;
  int best = 0;
  size_t bestCount = 0;
  auto consider = [&](int level, const std::string& path,
                      const std::function<bool(const eng::TemplateObject&)>& fits) {
    std::string error;
    std::shared_ptr<eng::Template> t = eng::LoadTemplate(path, error);
    if (!t || !fits(t->root())) return;
    const size_t count = ObjectCount(t->root());
    if (count > bestCount) {
      best = level;
      bestCount = count;
    }
  };
  if (kind == LevelKind::Special) {
    if (!special) return 0;
    for (const SpecialLevel& entry : special->specialLevels) {
      consider(entry.referenceLevel, SpecialGameController::SpecialLevelPath + entry.name,
               [](const eng::TemplateObject&) { return true; });
    }
  } else {
    for (int level = 1; level <= SectionSettings::TotalLevel; ++level) {
      if (special && special->IsSpecialLevel(level)) continue;
      consider(level, GameController::LevelPath + std::to_string(level),
               [kind](const eng::TemplateObject& root) { return IsKind(root, kind); });
    }
  }
  // What was read to choose is not kept: the change reads it again, for the first time.
  eng::UnloadUnusedTemplates();
  eng::UnloadUnusedTemplates();
  return best;
}

void BM_WorstFrameOfLevelChange(benchmark::State& state, LevelKind kind, bool prepared) {
  bench::GameScene game;
  const int to = game.ok() ? HeaviestLevel(kind) : 0;
  const int from = to > 1 ? to - 1 : 2;
  UIController* screens = UIController::instance;
  if (!game.ok() || to == 0 || !screens) {
    state.SkipWithError(!game.ok() ? game.error().c_str()
                        : !screens ? "the main scene has no UIController"
                                   : "no shipped level of this kind");
    return;
  }
  eng::HeadlessRenderer screen(270, 480);
  screen.Attach(game.scene());
  std::vector<double> worstOfEach;
  std::vector<double> frames;
  double wallWorst = 0;
  double coreLost = 0;
  const RunQueueDelay runQueue;
  for (auto _ : state) {
    eng::SpriteLoader::ClearCache();
    // The level before, played for a second: what it shows has been decoded and drawn.
    game.LoadLevel(from);
    // Its own template is in use; the one it replaced, and the level to come, are read anew.
    eng::UnloadUnusedTemplates();
    eng::UnloadUnusedTemplates();
    Clock::time_point due = Clock::now();
    for (int i = 0; i < kSettleFrames; ++i) {
      std::this_thread::sleep_until(due);
      due += kFrameTime;
      game.scene().Frame(eng::kFrameStep);
    }
    double worst = 0;
    bool loaded = false;
    for (int frame = 0; frame < kChangeFrames; ++frame) {
      std::this_thread::sleep_until(due);
      due += kFrameTime;
      const double waitedBefore = runQueue.seconds();
      const Clock::time_point start = Clock::now();
      if (frame == 0) {
        if (prepared) game.controller().PrepareLevel(to);
        screens->StartFadeScreen([&game, &loaded, to] {
          game.controller().LoadLevel(to);
          loaded = true;
        });
      }
      game.scene().Frame(eng::kFrameStep);
      const double wall = std::chrono::duration<double>(Clock::now() - start).count();
      const double lost = std::clamp(runQueue.seconds() - waitedBefore, 0.0, wall);
      const double took = wall - lost;
      coreLost += lost;
      wallWorst = std::max(wallWorst, wall);
      frames.push_back(took);
      worst = std::max(worst, took);
    }
    if (!loaded) {
      state.SkipWithError("the fade never completed");
      return;
    }
    state.SetIterationTime(worst);
    worstOfEach.push_back(worst);
  }
  std::sort(worstOfEach.begin(), worstOfEach.end());
  std::sort(frames.begin(), frames.end());
  const double worstRatio = worstOfEach.back() / bench::kFrameBudgetSeconds;
  state.counters["level"] = to;
  state.counters["worst_frame_ratio"] = worstRatio;
  state.counters["target"] = kWorstFrameTarget;
  state.counters["of_target"] = worstRatio / kWorstFrameTarget;
  state.counters["wall_worst_ratio"] = wallWorst / bench::kFrameBudgetSeconds;
  state.counters["core_lost_ms"] = coreLost * 1e3;
  state.counters["median_change_ratio"] =
      worstOfEach[worstOfEach.size() / 2] / bench::kFrameBudgetSeconds;
  state.counters["frame_ratio"] = frames[frames.size() / 2] / bench::kFrameBudgetSeconds;
  state.counters["errors"] = game.errorLines();
}

void Rows(benchmark::internal::Benchmark* b) {
  b->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_WorstFrameOfLevelChange, plain, LevelKind::Plain, true)->Apply(Rows);
BENCHMARK_CAPTURE(BM_WorstFrameOfLevelChange, hazard, LevelKind::Hazard, true)->Apply(Rows);
BENCHMARK_CAPTURE(BM_WorstFrameOfLevelChange, special_first_load, LevelKind::Special, true)
    ->Apply(Rows);
BENCHMARK_CAPTURE(BM_WorstFrameOfLevelChange, special_read_at_change, LevelKind::Special, false)
    ->Apply(Rows);

}  // namespace
