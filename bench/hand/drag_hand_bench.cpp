// One frame of a level with the hand steering (and, second, pulling back) on an arm of 100
// pieces wound through a grid of posts.

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/budget.h"
#include "core/level/level_content.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shapes.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "hand/drag_hand/drag_hand.h"
#include "hand/hint/hand_hint.h"

namespace {

using eng::Vec2;
using eng::Vec3;

constexpr float kFrame = 1.0f / 60;

struct HandLevel {
  eng::Scene scene;
  DragHand* hand = nullptr;
  eng::WrappingRope* rope = nullptr;

  HandLevel() {
    eng::GameObject* cam = scene.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<eng::Camera>();
    eng::GameObject* level = scene.CreateObject("lv", nullptr, false);
    auto* content = level->AddComponent<LevelContent>();
    // A 10 by 10 grid of small posts for the arm to wind round.
    for (int i = 0; i < 10; ++i) {
      for (int j = 0; j < 10; ++j) {
        eng::GameObject* post = scene.CreateObject("Post", level);
        post->transform()->SetPosition({-4.5f + i, -4.5f + j, 0});
        post->AddComponent<eng::BoxCollider>()->SetSize({0.2f, 0.2f});
      }
    }
    eng::GameObject* shoulder = scene.CreateObject("Shoulder", level);
    shoulder->transform()->SetPosition({0, -7, 0});
    eng::GameObject* play = scene.CreateObject("Play", level);
    eng::GameObject* handObject = scene.CreateObject("Hand", play);
    handObject->transform()->SetPosition({0, -6, 0});
    auto* body = handObject->AddComponent<eng::RigidBody>();
    body->SetGravityScale(0);
    body->SetFixedRotation(true);
    auto* box = handObject->AddComponent<eng::BoxCollider>();
    box->SetSize({0.1f, 0.1f});
    scene.CreateObject("Sprite", handObject)->AddComponent<eng::SpriteRenderer>();
    eng::GameObject* wrist = scene.CreateObject("Wrist", handObject);
    eng::GameObject* arm = scene.CreateObject("Arm", level);
    rope = arm->AddComponent<eng::WrappingRope>();
    rope->SetRoot(shoulder);
    rope->SetBackEnd(wrist);
    arm->AddComponent<eng::MeshRenderer>();
    auto* line = scene.CreateObject("ShowLine", level, false)->AddComponent<eng::LineRenderer>();
    hand = handObject->AddComponent<DragHand>();
    hand->hand = rope;
    hand->handShow = line;
    hand->GocTay = shoulder->transform();
    hand->shoulder = shoulder->transform();
    hand->boxFind = box;
    hand->boxMoveAgain = box;
    hand->Lvme = content;
    hand->posBoc = wrist->transform();
    // The rest of what the hand cannot work without, as a level template gives it.
    hand->sttTarget = scene.CreateObject("Stt", level);
    hand->ObjectHint = scene.CreateObject("Hint", level, false)->AddComponent<handHint>();
    hand->layerTrap = eng::LayerBit(8);
    level->SetActive(true);
    scene.Frame(kFrame);
    // Wind the arm through the grid by moving the hand by code until it has 100 pieces.
    float t = 0;
    while (rope->pieceCount() < 100 && t < 5000) {
      t += 0.05f;
      handObject->transform()->SetPosition({4.8f * std::cos(t), 4.8f * std::sin(t * 1.3f), 0});
      rope->Refresh();
    }
    Idle(0.2f);
  }
  void Frame(bool down, Vec2 pixels) {
    eng::Input::BeginFrame();
    eng::Input::SetPointerPosition(pixels);
    eng::Input::SetButton(0, down);
    scene.Frame(kFrame);
  }
  void Idle(float seconds) {
    for (float s = 0; s < seconds; s += kFrame) Frame(false, {540, 960});
  }
};

void BM_FrameWithTheHandSteeringOnA100PieceArm(benchmark::State& state) {
  HandLevel level;
  Vec2 centre = eng::Vec2{540, 960} + level.hand->transform()->position().xy() * 100;
  int i = 0;
  for (auto _ : state) {
    // The finger circles gently, as a player holding the hand in place.
    float a = static_cast<float>(i++) * 0.2f;
    level.Frame(true, centre + Vec2{5 * std::cos(a), 5 * std::sin(a)});
  }
  state.counters["pieces"] = level.rope->pieceCount();
  bench::ReportFrameBudget(state, 0.02);
  eng::Input::Reset();
}
BENCHMARK(BM_FrameWithTheHandSteeringOnA100PieceArm);

void BM_FrameOfThePullBackAlongA100PointLine(benchmark::State& state) {
  HandLevel level;
  int pieces = level.rope->pieceCount();
  for (auto _ : state) {
    state.PauseTiming();
    // Start every measured frame at the beginning of a fresh pull-back.
    eng::LineRenderer* line = level.hand->handShow.get();
    if (!level.hand->move && line) {
      line->gameObject()->SetActive(false);
      level.hand->MoveAgaint();
      // A line of 101 points among the posts, every segment cast each frame.
      line->positions.clear();
      for (int k = 0; k <= pieces; ++k) {
        line->positions.push_back({-4.95f + 0.098f * static_cast<float>(k), -4.95f, 0});
      }
      level.hand->posmoveve = line->positions[line->positions.size() - 2].xy();
    }
    state.ResumeTiming();
    level.Frame(false, {540, 960});
  }
  state.counters["points"] = static_cast<double>(pieces + 1);
  bench::ReportFrameBudget(state, 0.02);
  eng::Input::Reset();
}
BENCHMARK(BM_FrameOfThePullBackAlongA100PointLine);

}  // namespace
