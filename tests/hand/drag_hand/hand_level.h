/*
 * Gives the hand tests a scene that they advance one frame at a time. SetUp registers the
 * component types and creates the camera, screen controller and game controller; Load then builds
 * the level and must run before level, content, hand or Find are used. The finger helpers all end
 * in Finger, which writes the input and runs one scene frame, so the frame counter measures
 * simulated time and pointer keeps the finger's last place. Tests steer with world points and then
 * read the hand's fields and the level's objects directly.
 */
#pragma once
// A small level around one hand, built from a template, with the game's controller and screen
// controller beside it, a main camera at 100 pixels per unit and a scripted finger.
//
//   shoulder (0, -6) ── arm ── hand (0, -4); target at (0, 2); a post at (2, 0) to wrap round.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/level/game_controller.h"
#include "core/level/level_content.h"
#include "core/level/trap_game.h"
#include "core/register_core.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics.h"
#include "engine/physics/shapes.h"
#include "engine/platform/input.h"
#include "engine/prefab/instantiate.h"
#include "engine/prefab/template.h"
#include "engine/render/camera.h"
#include "engine/render/register_render_components.h"
#include "engine/rope/register_rope.h"
#include "engine/scene/scene.h"
#include "hand/drag_hand/drag_hand.h"
#include "hand/register_hand.h"
#include "ui/controller/ui_controller.h"
#include "ui/register_ui.h"

// The fixed step behind all timing here: 0.3 s is 18 frames.
constexpr float kFrame = 1.0f / 60;
// Has to agree with layerTrap in the template, a bit mask: 256 is 1 shifted left by 8.
constexpr int kTrapLayer = 8;
// Has to agree with the layer of Post in the template.
constexpr int kPostLayer = 9;

// Counts the hand's touches; a decoy when targetTrue is false.
class CountingTrap : public TrapGame {
 public:
  int hits = 0;
  void HitMe() override { ++hits; }
  // Passes on the base's fields only; hits is left out, so a template cannot set it.
  static void Reflect(eng::Fields<CountingTrap>& f) { TrapGame::Reflect(f); }
};

// Object paths are written from the level root, and "." is the root itself. Two objects are called
// Hand: Play/Hand carries the body and boxFind, while its child Play/Hand/Hand holds boxMoveAgain,
// which starts disabled. The tests work out their distances from these positions and box sizes, so
// moving an object here means redoing their numbers.
inline const char* const kHandLevel = R"({
  "name": "lv",
  "components": [{"type": "LevelContent", "ObjHint": "Hint", "stt": "Stt", "ObjectShowWin": ["WinMark"],
                  "ObjectShowClose": ["LoseMark"], "ShowPosClose2": ["Lose2Mark"]}],
  "children": [
    {"name": "Shoulder", "transform": {"position": [0, -6]}, "children": [{"name": "GocTay"}]},
    {"name": "Arm", "components": [
      {"type": "WrappingRope", "root": "Shoulder/GocTay", "backEnd": "Play/Hand/Wrist",
       "width": 0.3},
      {"type": "MeshRenderer"}]},
    {"name": "ShowLine", "active": false, "components": [{"type": "LineRenderer"}]},
    {"name": "Hint", "components": [{"type": "LineRenderer"}, {"type": "handHint", "PosTarGet": "target"}]},
    {"name": "Stt", "transform": {"scale": [0, 0, 0]}},
    {"name": "WinMark", "active": false},
    {"name": "LoseMark", "active": false},
    {"name": "Lose2Mark", "active": false},
    {"name": "target", "transform": {"position": [0, 2]},
     "components": [{"type": "BoxCollider", "size": [0.6, 0.6], "isTrigger": true},
                    {"type": "SpriteRenderer"}]},
    {"name": "Post", "layer": 9, "transform": {"position": [2, 0]},
     "components": [{"type": "BoxCollider", "size": [1, 1]}]},
    {"name": "Play", "children": [
      {"name": "Hand", "transform": {"position": [0, -4]},
       "components": [
         {"type": "RigidBody", "gravityScale": 0, "fixedRotation": true},
         {"type": "BoxCollider", "size": [0.5, 0.5]},
         {"type": "DragHand", "hand": "Arm", "handShow": "ShowLine", "GocTay": "Shoulder/GocTay",
          "shoulder": "Shoulder", "posBoc": "Play/Hand/Grip", "boxFind": "Play/Hand",
          "boxMoveAgain": "Play/Hand/Hand", "Lvme": ".", "ObjectHint": "Hint",
          "sttTarget": "Stt", "layerTrap": 256, "mautay": [0.8, 0.5, 0.3, 1]}],
       "children": [
         {"name": "Sprite", "components": [{"type": "SpriteRenderer"}]},
         {"name": "Wrist", "transform": {"position": [0, -0.3]}},
         {"name": "Hand", "components": [{"type": "BoxCollider", "size": [0.5, 0.5],
                                          "enabled": false}]},
         {"name": "Grip", "transform": {"position": [0, 0.3]}}
       ]}
    ]}
  ]
})";

class HandLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration comes before any Load, because the template names its components by string and
    // Instantiate looks them up in this registry.
    eng::RegisterPhysicsComponents(registry);
    eng::RegisterRopeComponents(registry);
    eng::RegisterRenderComponents(registry);
    RegisterCore(registry);
    RegisterHand(registry);
    RegisterUi(registry);
    registry.Register<CountingTrap>("CountingTrap");
    eng::Input::Reset();

    eng::GameObject* cam = scene.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<eng::Camera>();  // 9.6 units half height on 1920 pixels: 100 per unit
    eng::GameObject* ui = scene.CreateObject("UI");
    // Created inactive, so a test that finds it active knows that a contact switched it on.
    impact = scene.CreateObject("Impact", ui, false);
    ui->AddComponent<UIController>()->impact = impact;
    controller = scene.CreateObject("Game")->AddComponent<GameController>();
    // Goes through the static instance, so the UIController above has to be added first.
    UIController::instance->SetState(State::Play);
  }
  // Input is global state; without the reset a finger still down would carry over into the next
  // test.
  void TearDown() override { eng::Input::Reset(); }

  // Builds the level (after the caller changed the template text, if it wanted) and lets it
  // start: the hand has recorded where it began.
  void Load(const std::string& text = kHandLevel, eng::GameObject* parent = nullptr) {
    std::string error;
    auto t = eng::Template::Parse(text, "lv.json", "lv", error);
    ASSERT_TRUE(t) << error;
    level = eng::Instantiate(*t, scene, parent, registry);
    ASSERT_TRUE(level) << "instantiation failed";
    content = level->GetComponent<LevelContent>();
    // Set before Idle below runs the level's first frames.
    controller->currentLevel = content;
    hand = level->FindChild("Play/Hand")->GetComponent<DragHand>();
    ASSERT_TRUE(hand);
    // These 12 frames already count in frame, so tests measure time as a difference and not from
    // zero.
    Idle(0.2f);
  }

  // Holds for a 1080 x 1920 screen with the camera at the origin: the centre is (540, 960), and
  // (0, -8) becomes (540, 160).
  static eng::Vec2 ToPixels(eng::Vec2 world) { return {540 + world.x * 100, 960 + world.y * 100}; }

  // One frame with the finger at a world point, down or up.
  void Finger(bool down, eng::Vec2 world) {
    // Input for the frame is complete before scene.Frame runs, so components see this position and
    // button in the same frame.
    eng::Input::BeginFrame();
    eng::Input::SetPointerPosition(ToPixels(world));
    eng::Input::SetButton(0, down);
    scene.Frame(kFrame);
    ++frame;
  }
  // Keeps the finger up at its last point. Straight after Hold or Drag, the first of these frames
  // is the lift itself.
  void Idle(float seconds) {
    for (int i = 0; i < Frames(seconds); ++i) Finger(false, pointer);
  }
  // Holds the finger down at `to` for the given seconds.
  void Hold(eng::Vec2 to, float seconds) {
    pointer = to;
    for (int i = 0; i < Frames(seconds); ++i) Finger(true, to);
  }
  // Drags the finger in a straight line over the given seconds.
  void Drag(eng::Vec2 from, eng::Vec2 to, float seconds) {
    int n = Frames(seconds);
    // Starts at 1 because the finger is expected to be at the start point already, and ends
    // exactly on the end point. From (0, -8) to (0, -2) in 1 s gives 60 steps of 0.1 units.
    for (int i = 1; i <= n; ++i) {
      pointer = eng::Lerp(from, to, static_cast<float>(i) / n);
      Finger(true, pointer);
    }
  }
  void Release() { Finger(false, pointer); }
  // Rounds to the nearest frame, so a quotient such as 5.9999 still gives 6 and Idle(kFrame) runs
  // exactly one.
  static int Frames(float seconds) { return static_cast<int>(seconds / kFrame + 0.5f); }

  eng::Vec2 HandAt() const { return hand->transform()->position().xy(); }
  eng::GameObject* Find(const std::string& path) const { return level->FindChild(path); }
  // Adds a box centred on the given point, with size as its full width and height. As a child of
  // the level it goes when the level does.
  eng::GameObject* AddTrap(const std::string& tag, eng::Vec2 at, eng::Vec2 size, bool trigger) {
    eng::GameObject* trap = scene.CreateObject("Saw", level);
    trap->SetTag(tag);
    trap->SetLayer(kTrapLayer);
    trap->transform()->SetPosition({at, 0});
    auto* box = trap->AddComponent<eng::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return trap;
  }

  eng::ComponentRegistry registry;
  // Declared after registry and so destroyed before it. The pointers below refer to objects in
  // this scene and own nothing; a new Load replaces level, content and hand.
  eng::Scene scene;
  GameController* controller = nullptr;
  eng::GameObject* impact = nullptr;
  eng::GameObject* level = nullptr;
  LevelContent* content = nullptr;
  DragHand* hand = nullptr;
  eng::Vec2 pointer{0, -8};
  int frame = 0;
};
