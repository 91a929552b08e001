// Physics step, rope refresh and line casts, as shares of one frame.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "bench/budget.h"
#include "engine/core/mesh_data.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shapes.h"
#include "engine/physics/src/b2_convert.h"
#include "engine/rope/band_mesh.h"
#include "engine/rope/wrapping_rope.h"
#include "engine/scene/scene.h"

namespace {

using namespace eng;

// Static boxes 20 to a row, two units apart: 300 make a 20 by 15 grid.
std::vector<Collider*> AddWalls(Scene& scene, int count = 300) {
  std::vector<Collider*> walls;
  for (int i = 0; i < count; ++i) {
    GameObject* o = scene.CreateObject("Wall");
    o->transform()->SetPosition(
        {static_cast<float>(i % 20) * 2, static_cast<float>(i / 20) * 2, 0});
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize({0.8f, 0.8f});
    walls.push_back(box);
  }
  return walls;
}

// A hand steered among static walls. Static walls should cost the step nothing: among 3,000 of
// them the step stays within what it takes among 300.
void BM_StepWithHandAmongWalls(benchmark::State& state) {
  Scene scene;
  PhysicsWorld& world = PhysicsWorld::Of(scene);
  world.SetGravity({0, 0});
  AddWalls(scene, static_cast<int>(state.range(0)));
  GameObject* hand = scene.CreateObject("Hand");
  hand->transform()->SetPosition({1, 1, 0});
  hand->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f});
  auto* body = hand->AddComponent<RigidBody>();
  body->SetGravityScale(0);
  body->SetFixedRotation(true);
  world.Step(kFixedDeltaTime);
  int i = 0;
  for (auto _ : state) {
    body->SetVelocity({(i++ / 50) % 2 ? 3.0f : -3.0f, 1.0f});
    world.Step(kFixedDeltaTime);
  }
  bench::ReportFrameBudget(state, 0.01);
}
BENCHMARK(BM_StepWithHandAmongWalls)->Arg(300)->Arg(3000);

// Traps switch colliders on and off all the time and cast right after: one wall switched, then
// one line cast across the whole grid, within 20 us at any of these sizes.
void BM_ToggleThenCast(benchmark::State& state) {
  Scene scene;
  PhysicsWorld& world = PhysicsWorld::Of(scene);
  std::vector<Collider*> walls = AddWalls(scene, static_cast<int>(state.range(0)));
  world.Step(kFixedDeltaTime);
  const float top = static_cast<float>(walls.size() / 20) * 2;
  size_t next = 0;
  for (auto _ : state) {
    Collider* c = walls[next];
    next = (next + 7) % walls.size();
    c->SetEnabled(!c->enabled());
    benchmark::DoNotOptimize(world.Linecast({-1, -1}, {40, top}));
  }
  bench::ReportFrameBudget(state, 20e-6 / bench::kFrameBudgetSeconds);
}
BENCHMARK(BM_ToggleThenCast)->ArgName("colliders")->Arg(300)->Arg(1000)->Arg(3000);

void BM_RopeWith100PiecesWhileTheEndMoves(benchmark::State& state) {
  Scene scene;
  PhysicsWorld::Of(scene).SetGravity({0, 0});
  AddWalls(scene);
  GameObject* shoulder = scene.CreateObject("Shoulder");
  shoulder->transform()->SetPosition({-1, -1, 0});
  GameObject* wrist = scene.CreateObject("Wrist");
  auto* rope = scene.CreateObject("Arm")->AddComponent<WrappingRope>();
  rope->SetRoot(shoulder);
  rope->SetBackEnd(wrist);
  // Wind the rope through the grid until it has 100 pieces.
  float t = 0;
  while (rope->pieceCount() < 100 && t < 5000) {
    t += 0.05f;
    wrist->transform()->SetPosition({19 + 18 * std::cos(t), 14 + 13 * std::sin(t * 1.3f), 0});
    rope->Refresh();
  }
  state.counters["pieces"] = rope->pieceCount();
  int i = 0;
  Vec3 base = wrist->transform()->position();
  for (auto _ : state) {
    // Small moves about the end's place, as a hand steered in a frame.
    float a = static_cast<float>(i++) * 0.3f;
    wrist->transform()->SetPosition(base + Vec3{0.05f * std::cos(a), 0.05f * std::sin(a), 0});
    rope->Refresh();
  }
  bench::ReportFrameBudget(state, 0.01);
}
BENCHMARK(BM_RopeWith100PiecesWhileTheEndMoves);

// The hazards and the arm watcher cast along every arm piece every frame: 100 first-hit casts
// through the 300 boxes must stay within 0.2 % of a frame.
void BM_100LineCasts(benchmark::State& state) {
  Scene scene;
  PhysicsWorld& world = PhysicsWorld::Of(scene);
  AddWalls(scene);
  world.Step(kFixedDeltaTime);
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      float y = static_cast<float>(i) * 0.29f;
      benchmark::DoNotOptimize(world.Linecast({-1, y}, {40, 28 - y}));
    }
  }
  bench::ReportFrameBudget(state, 0.002);
}
BENCHMARK(BM_100LineCasts);

// The same casts as a walk over every collider, without the tree: the reference the world's
// casts are measured against (their ratio to it is in the row above's budget_ratio over this
// one's).
void BM_100LineCastsWalkingEveryCollider(benchmark::State& state) {
  Scene scene;
  PhysicsWorld& world = PhysicsWorld::Of(scene);
  AddWalls(scene);
  world.Step(kFixedDeltaTime);
  std::vector<Collider*> colliders = world.CollidersInBox({-100, -100}, {100, 100});
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      float y = static_cast<float>(i) * 0.29f;
      b2RayCastInput in{{-1, y}, {40, 28 - y}, 1};
      float nearest = 2;
      for (Collider* c : colliders) {
        b2RayCastOutput out;
        if (FixtureOf(*c)->RayCast(&out, in, 0)) nearest = std::min(nearest, out.fraction);
      }
      benchmark::DoNotOptimize(nearest);
    }
  }
  bench::ReportFrameBudget(state, 0.002);
}
BENCHMARK(BM_100LineCastsWalkingEveryCollider);

// One frame of the peer comparison (the same work the shared peer script runs in Godot 3): a
// body steered toward a moving target among 300 static boxes, a step, 100 line casts and a
// 100-point band. Godot 3 ran it at 1,588 to 2,150 frames a second on this machine's kind; the
// target is five times the faster of those.
// At 3,000 walls Godot 3 ran it at 3,573 frames a second on this machine's kind, and the
// target is ten times that.
void BM_PeerSyntheticFrame(benchmark::State& state) {
  const int walls = static_cast<int>(state.range(0));
  Scene scene;
  PhysicsWorld& world = PhysicsWorld::Of(scene);
  world.SetGravity({0, 0});
  AddWalls(scene, walls);
  Vec2 start{1, 1};
  GameObject* hand = scene.CreateObject("Hand");
  hand->transform()->SetPosition({start.x, start.y, 0});
  hand->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f});
  auto* body = hand->AddComponent<RigidBody>();
  body->SetGravityScale(0);
  body->SetFixedRotation(true);
  const float dt = 1.0f / 60;
  world.Step(dt);
  std::vector<Vec3> points(100);
  MeshData mesh;
  int frame = 0;
  const auto loopStart = std::chrono::steady_clock::now();
  for (auto _ : state) {
    float t = static_cast<float>(frame % 180) / 180.0f, a = 6.2832f * t;
    Vec2 target{start.x + 3.5f * std::sin(a), start.y + 5.0f * (1 - std::cos(a * 0.5f))};
    Vec3 p = hand->transform()->position();
    Vec2 v{(target.x - p.x) / dt, (target.y - p.y) / dt};
    float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length > 20) v = {v.x * 20 / length, v.y * 20 / length};
    body->SetVelocity(v);
    world.Step(dt);
    for (int i = 0; i < 100; ++i) {
      float y = static_cast<float>(i) * 0.29f;
      benchmark::DoNotOptimize(world.Linecast({-1, y}, {40, 28 - y}));
    }
    p = hand->transform()->position();
    for (int i = 0; i < 100; ++i) {
      float k = static_cast<float>(i) / 99;
      points[i] = {start.x + (p.x - start.x) * k,
                   start.y + (p.y - start.y) * k + 0.3f * std::sin(k * 6.2832f + frame * 0.1f), 0};
    }
    BuildBandMesh(points, 0.2f, mesh);
    ++frame;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count();
  const double peerFramesPerSecond = walls >= 3000 ? 3573.0 : 2150.0;
  const double timesTarget = walls >= 3000 ? 10 : 5;
  bench::ReportFrameBudget(state,
                           1.0 / (timesTarget * peerFramesPerSecond) / bench::kFrameBudgetSeconds);
  bench::ReportTimesPeer(state, seconds, peerFramesPerSecond, timesTarget);
}
BENCHMARK(BM_PeerSyntheticFrame)->ArgName("walls")->Arg(300)->Arg(3000);

}  // namespace
