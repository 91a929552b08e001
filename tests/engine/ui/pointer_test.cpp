#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

// Stands for the hand: reads the press the way world code does, after the interface.
class WorldPointer : public Component {
 public:
  int presses = 0;
  int releases = 0;

 protected:
  void Update() override {
    if (Input::GetMouseButtonDown(0)) ++presses;
    if (Input::GetMouseButtonUp(0)) ++releases;
  }
};

class PointerTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    world = scene.CreateObject("World")->AddComponent<WorldPointer>();
  }
  Button* MakeButton(const std::string& name, Vec2 center, Vec2 size, int* clicks,
                     GameObject* parent = nullptr) {
    UiImage* image = Box(name, center, size, parent);
    Button* b = image->gameObject()->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  /// Press at a, release at b (pixels), a frame each, with one held frame between.
  void Tap(Vec2 a, Vec2 b) {
    Frame(a, true);
    Frame(b, true);
    Frame(b, false);
  }
  // Canvas centre is the screen centre (540, 960).
  static Vec2 Px(Vec2 fromCentre) { return fromCentre + Vec2{540, 960}; }

  WorldPointer* world = nullptr;
};

TEST_F(PointerTest, TopmostButtonClicksAndTheWorldDoesNotSeeThePress) {
  int under = 0, over = 0;
  MakeButton("Under", {0, 0}, {300, 300}, &under);
  MakeButton("Over", {100, 0}, {300, 300}, &over);  // later sibling: drawn on top
  Frame(Px({150, 0}), true);
  EXPECT_TRUE(Input::pointerConsumed());
  Frame(Px({150, 0}), false);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  EXPECT_EQ(world->presses, 0);
  EXPECT_EQ(world->releases, 0);

  // Only the lower button is under this point.
  Tap(Px({-120, 0}), Px({-120, 0}));
  EXPECT_EQ(under, 1);

  // Empty screen: the interface leaves the press to the world.
  Tap(Px({0, 800}), Px({0, 800}));
  EXPECT_EQ(world->presses, 1);
  EXPECT_EQ(world->releases, 1);
  EXPECT_EQ(under + over, 2);
}

TEST_F(PointerTest, CanvasSortingOrderBeatsCreationOrder) {
  int front = 0, back = 0;
  RectTransform* popupRoot = CreateUiObject(scene, "Popup");
  popupRoot->gameObject()->AddComponent<Canvas>()->sortingOrder = 5;
  UiSystem::ForceUpdateCanvases(scene);
  MakeButton("Front", {0, 0}, {200, 200}, &front, popupRoot->gameObject());
  MakeButton("Back", {0, 0}, {200, 200}, &back);  // on the first canvas, order 0
  Tap(Px({0, 0}), Px({0, 0}));
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);
}

TEST_F(PointerTest, OverlayTakesThePressOverACameraCanvasOfHigherOrder) {
  // Drawn over every camera, the overlay is on top whatever the camera canvas's order says.
  int overlay = 0, cameraSide = 0;
  scene.CreateObject("Camera")->AddComponent<Camera>()->transform()->SetPosition({0, 0, -10});
  RectTransform* worldRoot = CreateUiObject(scene, "WorldCanvas");
  Canvas* worldCanvas = worldRoot->gameObject()->AddComponent<Canvas>();
  worldCanvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
  worldCanvas->sortingOrder = 1000;
  UiSystem::ForceUpdateCanvases(scene);
  MakeButton("CameraSide", {0, 0}, {200, 200}, &cameraSide, worldRoot->gameObject());
  MakeButton("Overlay", {0, 0}, {200, 200}, &overlay);
  Tap(Px({0, 0}), Px({0, 0}));
  EXPECT_EQ(overlay, 1);
  EXPECT_EQ(cameraSide, 0);
}

TEST_F(PointerTest, CanvasGroupsBlockOrLetThePointerThrough) {
  int clicks = 0;
  MakeButton("Button", {0, 0}, {200, 200}, &clicks);
  UiImage* cover = Box("Cover", {0, 0}, {600, 600});
  CanvasGroup* group = cover->gameObject()->AddComponent<CanvasGroup>();
  group->interactable = false;

  // A blocking cover takes the press: no click below it, and the world does not see it.
  Tap(Px({0, 0}), Px({0, 0}));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(world->presses, 0);

  // The same cover letting raycasts through: the button below is reached.
  group->blocksRaycasts = false;
  Tap(Px({0, 0}), Px({0, 0}));
  EXPECT_EQ(clicks, 1);

  // A button inside a non-interactable group is hit but does not click.
  int inner = 0;
  GameObject* panel = Box("Panel", {0, 500}, {400, 400})->gameObject();
  panel->AddComponent<CanvasGroup>()->interactable = false;
  MakeButton("Inner", {0, 0}, {100, 100}, &inner, panel);
  Tap(Px({0, 500}), Px({0, 500}));
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(world->presses, 0);
}

TEST_F(PointerTest, PressThatLeavesTheButtonBeforeReleaseDoesNotClick) {
  int clicks = 0;
  Button* b = MakeButton("Button", {0, 0}, {200, 200}, &clicks);
  auto* image = b->GetComponent<UiImage>();
  Frame(Px({0, 0}), true);
  EXPECT_EQ(image->tint, b->pressedColor);
  Frame(Px({400, 0}), true);
  EXPECT_EQ(image->tint, b->normalColor);  // the pressed look goes with the pointer
  Frame(Px({400, 0}), false);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(world->releases, 0);  // the release still belongs to the interface's press

  // Leaving and coming back before the release still clicks.
  Frame(Px({0, 0}), true);
  Frame(Px({400, 0}), true);
  Frame(Px({10, 10}), true);
  Frame(Px({10, 10}), false);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, DisabledOrInactiveButtonsDoNotClick) {
  int clicks = 0;
  Button* b = MakeButton("Button", {0, 0}, {200, 200}, &clicks);
  b->interactable = false;
  Tap(Px({0, 0}), Px({0, 0}));
  b->interactable = true;
  b->SetEnabled(false);
  Tap(Px({0, 0}), Px({0, 0}));
  EXPECT_EQ(clicks, 0);
  b->SetEnabled(true);
  b->gameObject()->SetActive(false);
  Tap(Px({0, 0}), Px({0, 0}));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(world->presses, 1);  // nothing of the interface was under the inactive button
}

// A closed group scales its buttons to nothing: the point they shrink to takes no press.
TEST_F(PointerTest, ButtonScaledToNothingTakesNoPressAtItsCentre) {
  int clicks = 0;
  Button* b = MakeButton("Button", {0, 0}, {200, 200}, &clicks);
  b->transform()->SetLocalScale({0, 0, 0});
  Tap(Px({0, 0}), Px({0, 0}));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(world->presses, 1);
}

}  // namespace
}  // namespace eng
