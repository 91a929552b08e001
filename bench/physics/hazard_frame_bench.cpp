// One frame of a hazard level, the same work as the shared peer script of ../shared/peers/hazard
// runs in Godot 3: static walls, kinematic saws moved and spun by tweens, triggers watching a
// steered hand, timers switching triggers on and off, float tweens, sweep line casts and a long
// line cast segment by segment. Arguments: walls, saws (40 triggers, 16 timers, 32 lamps, a
// 200-point line and 100 sweeps as the script's defaults).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/budget.h"
#include "engine/core/mesh_data.h"
#include "engine/physics/physics_events.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shapes.h"
#include "engine/rope/band_mesh.h"
#include "engine/scene/scene.h"
#include "engine/time/routines.h"
#include "engine/tween/tweens.h"

namespace {

using namespace eng;

// The walls are never given a layer, so this must match the layer a new object starts on, or the
// sweeps' filter would miss them.
constexpr int kWallLayer = 0;
constexpr int kSawLayer = 9;
constexpr int kTriggerLayer = 10;
constexpr int kHandLayer = 11;
// Must stay at or above kTimers, because each timer takes its collider from the trigger list by
// its own index.
constexpr int kTriggers = 40;
constexpr int kTimers = 16;
constexpr int kLamps = 32;
// Needs at least 2, since point spacing divides by one less than this; 200 points make 199 casts a
// frame.
constexpr int kLinePoints = 200;
constexpr int kSweeps = 100;

// Steers the hand, casts the sweeps and the line, and builds the line's band, every frame.
class HazardDirector : public Component, public TriggerHandler, public CollisionHandler {
 public:
  // Must be set before the first frame: Update uses it without a null check.
  RigidBody* body = nullptr;
  // Both counters add up over the whole run, and a cast adds at most one hit however many
  // colliders it crosses.
  long hits = 0;
  long enters = 0;

  void OnTriggerEnter(Collider&) override { ++enters; }
  void OnCollisionEnter(const Collision&) override { ++enters; }

 protected:
  void Update() override {
    const Vec2 start{1, 1};
    const Vec2 shoulder{20, 0.5f};
    const float dt = kFixedDeltaTime;
    // The path repeats every 180 frames. At frame 45, a is about 1.57 and the target is (4.5,
    // 2.46); at frame 90 it is (1, 6). It ends near (1, 11) and then jumps back to the start,
    // where the speed cap makes the hand travel back over many frames.
    float t = static_cast<float>(frame_ % 180) / 180.0f;
    float a = 6.2832f * t;
    Vec2 target{start.x + 3.5f * std::sin(a), start.y + 5.0f * (1 - std::cos(a * 0.5f))};
    Vec3 p = transform()->position();
    // The velocity that would close the whole gap in one step, then scaled down to 20 units a
    // second with its direction kept.
    Vec2 v{(target.x - p.x) / dt, (target.y - p.y) / dt};
    float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length > 20) v = {v.x * 20 / length, v.y * 20 / length};
    body->SetVelocity(v);
    PhysicsWorld& world = PhysicsWorld::Of(scene());
    points_.resize(kLinePoints);
    for (int i = 0; i < kLinePoints; ++i) {
      // Runs from 0 at the shoulder to 1 at the hand. The wave has about four periods along the
      // line and shifts with the frame number, so the segments differ from frame to frame and even
      // the end points sway.
      float k = static_cast<float>(i) / (kLinePoints - 1);
      points_[i] = {shoulder.x + (p.x - shoulder.x) * k,
                    shoulder.y + (p.y - shoulder.y) * k +
                        0.3f * std::sin(k * 25.13f + static_cast<float>(frame_) * 0.1f),
                    0};
    }
    // The hand's layer is in neither this mask nor the line's, so the line, which ends at the
    // hand, does not count the hand's own box.
    QueryFilter sweep{LayerBit(kWallLayer) | LayerBit(kSawLayer), false};
    for (int i = 0; i < kSweeps; ++i) {
      // Every sweep passes through (19.5, 14), because its end heights add up to 28: the first
      // rises from 0 to 28, the last falls from 28.71 to -0.71.
      float y = static_cast<float>(i) * 0.29f;
      if (world.Linecast({-1, y}, {40, 28 - y}, sweep)) ++hits;
    }
    QueryFilter hazards{LayerBit(kSawLayer) | LayerBit(kTriggerLayer), true};
    for (int i = 0; i + 1 < kLinePoints; ++i) {
      if (world.Linecast(points_[i].xy(), points_[i + 1].xy(), hazards)) ++hits;
    }
    BuildBandMesh(points_, 0.2f, mesh_);
    ++frame_;
  }

 private:
  // Kept between frames so that the storage is allocated once and then reused.
  std::vector<Vec3> points_;
  MeshData mesh_;
  int frame_ = 0;
};

void AddSaws(Scene& scene, int count) {
  Tweens& tweens = Tweens::Of(scene);
  for (int i = 0; i < count; ++i) {
    GameObject* o = scene.CreateObject("Saw");
    o->SetLayer(kSawLayer);
    // The 30 columns and 14 rows repeat together only after 210 saws, so neither benchmark size
    // starts two in one place. Saw 5 starts at (10, 11). Rows have odd heights, between the walls'
    // even ones.
    float x0 = 5.0f + static_cast<float>((i * 7) % 30);
    float y = 1.0f + 2.0f * static_cast<float>(i % 14);
    o->transform()->SetPosition({x0, y, 0});
    o->AddComponent<RigidBody>()->SetBodyType(BodyType::Kinematic);
    o->AddComponent<CircleCollider>()->SetRadius(0.3f);
    float d = 1.0f + 0.25f * static_cast<float>(i % 5);
    tweens.Move(o->transform(), {x0 + 4.0f, y, 0}, d)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
    Transform* tr = o->transform();
    // Shared by the getter and the setter, which outlive this loop pass. A full turn ends in the
    // orientation it began with, so restarting shows no jump.
    auto angle = std::make_shared<float>(0.0f);
    tweens
        .To<float>(
            tr, [angle] { return *angle; },
            [tr, angle](float deg) {
              *angle = deg;
              tr->SetLocalEulerAngles({0, 0, deg});
            },
            360.0f, 0.5f + 0.25f * static_cast<float>(i % 3))
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart);
  }
}

void BuildHazardLevel(Scene& scene, int walls, int saws) {
  PhysicsWorld::Of(scene).SetGravity({0, 0});
  for (int i = 0; i < walls; ++i) {
    GameObject* o = scene.CreateObject("Wall");
    o->transform()->SetPosition(
        {static_cast<float>(i % 20) * 2, static_cast<float>(i / 20) * 2, 0});
    o->AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f});
  }
  AddSaws(scene, saws);
  std::vector<Collider*> triggers;
  for (int j = 0; j < kTriggers; ++j) {
    GameObject* o = scene.CreateObject("Trigger");
    o->SetLayer(kTriggerLayer);
    // Four columns and ten rows, from (-1, 1) to (5, 19), lie over the hand's path; the hand
    // starts inside trigger 1.
    o->transform()->SetPosition(
        {-1.0f + 2.0f * static_cast<float>(j % 4), 1.0f + 2.0f * static_cast<float>(j / 4), 0});
    auto* c = o->AddComponent<BoxCollider>();
    c->SetSize({0.9f, 0.9f});
    c->SetTrigger(true);
    triggers.push_back(c);
  }
  GameObject* lamps = scene.CreateObject("Lamps");
  for (int l = 0; l < kLamps; ++l) {
    // Nothing reads this value outside its tween, so a lamp costs only the tween's own work.
    auto value = std::make_shared<float>(0.0f);
    Tweens::Of(scene)
        .To<float>(
            lamps, [value] { return *value; }, [value](float x) { *value = x; }, 1.0f,
            0.3f + 0.05f * static_cast<float>(l % 8))
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
  }
  GameObject* hand = scene.CreateObject("Hand");
  hand->SetLayer(kHandLayer);
  hand->transform()->SetPosition({1, 1, 0});
  hand->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f});
  auto* body = hand->AddComponent<RigidBody>();
  body->SetGravityScale(0);
  body->SetFixedRotation(true);
  auto* director = hand->AddComponent<HazardDirector>();
  director->body = body;
  for (int j = 0; j < kTimers; ++j) {
    // Periods run from 0.1 to 0.475 seconds, so the switches spread over different frames. Only
    // the first 16 triggers, the lowest four rows, are switched.
    float period = 0.1f + 0.025f * static_cast<float>(j);
    Collider* c = triggers[j];
    Routines::Of(scene).InvokeRepeating(
        director, [c] { c->SetEnabled(!c->enabled()); }, period, period);
  }
}

// Godot 3's faster run of the shared script on this machine's kind, in frames a second: 2,491
// at its default size (300 walls, 64 saws), 2,288 at 1,000 walls and 96 saws. The target is ten
// times that.
void BM_HazardFrame(benchmark::State& state) {
  const int walls = static_cast<int>(state.range(0));
  const int saws = static_cast<int>(state.range(1));
  // The threshold has to separate the two registered sizes, as each has its own peer figure.
  const double peerFramesPerSecond = walls >= 1000 ? 2288 : 2491;
  Scene scene;
  BuildHazardLevel(scene, walls, saws);
  // One frame before the clock starts keeps first-frame work, such as sizing the point buffer, out
  // of the measurement.
  scene.Frame(kFixedDeltaTime);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) scene.Frame(kFixedDeltaTime);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Turns the target rate into a share of a frame: 300 walls allow 1 / 24,910 s, about 40 us, and
  // 1,000 walls about 44 us.
  bench::ReportFrameBudget(state, 1.0 / (10 * peerFramesPerSecond) / bench::kFrameBudgetSeconds);
  bench::ReportTimesPeer(state, seconds, peerFramesPerSecond, 10);
}
BENCHMARK(BM_HazardFrame)->ArgNames({"walls", "saws"})->Args({300, 64})->Args({1000, 96});

}  // namespace
