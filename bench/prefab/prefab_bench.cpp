// Instantiate and Clone of a level-sized tree: 1,000 objects, each with a placement and one
// component with a few fields and a reference. Both must fit in 2 ms (0.12 of a frame).

#include <benchmark/benchmark.h>

#include <string>

#include "bench/budget.h"
#include "engine/core/log.h"
#include "engine/prefab/clone.h"
#include "engine/prefab/instantiate.h"

namespace {

constexpr double kTargetSeconds = 0.002;
constexpr double kTargetFrameRatio = kTargetSeconds / bench::kFrameBudgetSeconds;

// The fields differ in kind (numbers, vector, string, object reference), so building or copying
// one exercises each. The names given in Reflect must match the keys TrapObject writes.
class BenchTrap : public eng::Component {
 public:
  float speed = 0;  ///< units per second
  int count = 0;
  eng::Vec3 offset;
  std::string label;
  eng::Ref<eng::GameObject> target;
  static void Reflect(eng::Fields<BenchTrap>& f) {
    f.Add("speed", &BenchTrap::speed)
        .Add("count", &BenchTrap::count)
        .Add("offset", &BenchTrap::offset)
        .Add("label", &BenchTrap::label)
        .Add("target", &BenchTrap::target);
  }
};

// Values vary with i: i = 3 gives position (0.3, -0.6, 0), rotation 3 about z, speed 4.5 and count
// 3. The extra pair of braces around the component makes "components" an array holding one object.
eng::Json TrapObject(const std::string& name, int i, const std::string& target) {
  return {{"name", name},
          {"transform", {{"position", {i * 0.1, -i * 0.2, 0}}, {"rotation", {0, 0, i % 360}}}},
          {"components",
           {{{"type", "BenchTrap"},
             {"speed", 1.5 + i},
             {"count", i},
             {"offset", {1, 2, 3}},
             {"label", "trap"},
             {"target", target}}}}};
}

// A root, 9 groups and 990 leaves; every leaf points at its group, every group at the root.
std::shared_ptr<eng::Template> LevelOf1000() {
  // The count is 1 + 9 + 9 * 110 = 1000. Targets are paths from the level's root: "." is the root
  // itself and "G3" the fourth group, whatever the depth of the object that holds them.
  eng::Json root = TrapObject("Level", 0, ".");
  root["children"] = eng::Json::array();
  for (int g = 0; g < 9; ++g) {
    std::string group = std::string("G").append(std::to_string(g));
    eng::Json groupObject = TrapObject(group, g, ".");
    groupObject["children"] = eng::Json::array();
    for (int i = 0; i < 110; ++i) {
      // Leaf names T0 to T109 repeat in every group, so a leaf is unique only by its path.
      groupObject["children"].push_back(
          TrapObject(std::string("T").append(std::to_string(i)), i, group));
    }
    root["children"].push_back(std::move(groupObject));
  }
  std::string error;
  auto t = eng::Template::Parse(root.dump(), "bench/level.json", "Level", error);
  if (!t) eng::Log::Error(error);
  return t;
}

eng::ComponentRegistry& Registry() {
  // Built once, on the first call, and shared by both benchmarks.
  static eng::ComponentRegistry registry = [] {
    eng::ComponentRegistry r;
    r.Register<BenchTrap>("BenchTrap");
    return r;
  }();
  return registry;
}

void ReportRatios(benchmark::State& state) {
  // The rate is iterations * 0.002 over elapsed seconds, and kInvert flips it: 1000 iterations in
  // 1 s give 2, shown as 0.5. At most 1 meets the target.
  state.counters["ratio_to_2ms"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kTargetSeconds,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  bench::ReportFrameBudget(state, kTargetFrameRatio);
}

void BM_Instantiate1000(benchmark::State& state) {
  // Parsed before the loop, so the timing covers instantiation alone.
  auto t = LevelOf1000();
  eng::Scene scene;
  eng::GameObject* parent = scene.CreateObject("LevelParent");
  for (auto _ : state) {
    eng::GameObject* level = eng::Instantiate(*t, parent, Registry());
    state.PauseTiming();
    if (!level) {
      state.SkipWithError("the template did not instantiate");
      break;
    }
    // A frame starts what woke, as the game's next frame would; then the level goes.
    scene.Frame(0);
    // Without this the scene would gain 1,000 objects per iteration and later ones would run in a
    // fuller scene.
    scene.DestroyImmediate(level);
    state.ResumeTiming();
  }
  ReportRatios(state);
}
BENCHMARK(BM_Instantiate1000)->Unit(benchmark::kMillisecond);

void BM_Clone1000(benchmark::State& state) {
  auto t = LevelOf1000();
  eng::Scene scene;
  // This one level is the source of every clone and stays alive throughout; only the copies are
  // destroyed.
  eng::GameObject* live = eng::Instantiate(*t, scene.CreateObject("LevelParent"), Registry());
  eng::GameObject* captureParent = scene.CreateObject("CaptureParent");
  if (!live) {
    state.SkipWithError("the template did not instantiate");
    return;
  }
  for (auto _ : state) {
    eng::GameObject* copy = eng::Clone(live, captureParent, Registry());
    state.PauseTiming();
    scene.Frame(0);
    scene.DestroyImmediate(copy);
    state.ResumeTiming();
  }
  ReportRatios(state);
}
BENCHMARK(BM_Clone1000)->Unit(benchmark::kMillisecond);

}  // namespace
