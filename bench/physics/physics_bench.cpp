// Physics step, rope refresh and line casts, as shares of one frame.

#include <benchmark/benchmark.h>

#include "bench/budget.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shapes.h"
#include "engine/rope/wrapping_rope.h"
#include "engine/scene/scene.h"

namespace {

using namespace eng;

// 300 static boxes on a 20 by 15 grid, two units apart.
void AddWalls(Scene& scene) {
  for (int i = 0; i < 300; ++i) {
    GameObject* o = scene.CreateObject("Wall");
    o->transform()->SetPosition(
        {static_cast<float>(i % 20) * 2, static_cast<float>(i / 20) * 2, 0});
    o->AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f});
  }
}

void BM_StepWithHandAnd300Walls(benchmark::State& state) {
  Scene scene;
  PhysicsWorld& world = PhysicsWorld::Of(scene);
  world.SetGravity({0, 0});
  AddWalls(scene);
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
BENCHMARK(BM_StepWithHandAnd300Walls);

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
  bench::ReportFrameBudget(state, 0.01);
}
BENCHMARK(BM_100LineCasts);

}  // namespace
