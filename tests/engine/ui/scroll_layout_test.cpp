#include "engine/ui/button.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

// A 600x400 view in the middle of the screen onto a 1000-high content anchored at its top.
class ScrollTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    UiImage* view = Box("Scroll", {0, 0}, {600, 400});
    view->gameObject()->AddComponent<RectMask2D>();
    scroll = view->gameObject()->AddComponent<ScrollView>();
    content = Rect_("Content", view->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 1000}, {0, 0});
    scroll->content = content;
    scroll->onValueChanged.AddListener([this] { ++changes; });
  }
  void Frames(int n, Vec2 pixels, bool down) {
    for (int i = 0; i < n; ++i) Frame(pixels, down);
  }
  float y() { return content->anchoredPosition().y; }

  ScrollView* scroll = nullptr;
  RectTransform* content = nullptr;
  int changes = 0;
};

TEST_F(ScrollTest, NormalizedPositionRunsFromBottomToTop) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // top of the content in view
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(y(), 600);  // content bottom on the view's bottom
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(y(), 450);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.25f);
  Frame({0, 0}, false);
  Frame({0, 0}, false);
  EXPECT_EQ(changes, 0);  // a steady view fires nothing

  // A content shorter than its view has nowhere to go.
  content->SetSizeDelta({0, 300});
  content->SetAnchoredPosition({0, 0});
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(y(), 0);
}

TEST_F(ScrollTest, ClampedDragStopsAtTheEnds) {
  scroll->movementType = ScrollView::MovementType::Clamped;
  Vec2 start{540, 960};
  Frame(start, true);
  Frames(3, start + Vec2{0, -150}, true);  // pulling the content down, past its top
  EXPECT_FLOAT_EQ(y(), 0);
  Frames(3, start + Vec2{0, 2000}, true);  // far up, past its bottom
  EXPECT_FLOAT_EQ(y(), 600);
  Frame(start + Vec2{0, 2000}, false);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
  EXPECT_GT(changes, 0);
}

TEST_F(ScrollTest, ElasticOvershootSpringsBackAfterRelease) {
  scroll->inertia = false;
  Vec2 start{540, 960};
  Frame(start, true);
  Frames(3, start + Vec2{0, -200}, true);
  float pulled = y();
  EXPECT_LT(pulled, 0);     // past the top ...
  EXPECT_GT(pulled, -200);  // ... but less than the finger went
  Frame(start + Vec2{0, -200}, false);
  float previous = y();
  for (int i = 0; i < 60; ++i) {
    Frame(start, false);
    ASSERT_GE(y(), previous) << "frame " << i;  // straight back, no bounce past the end
    previous = y();
  }
  EXPECT_NEAR(y(), 0, 0.5f);
  EXPECT_NEAR(scroll->velocity().y, 0, 1e-3f);
}

TEST_F(ScrollTest, InertiaCarriesAReleasedFlickAndStopsInBounds) {
  Vec2 at{540, 900};
  Frame(at, true);
  for (int i = 0; i < 5; ++i) {
    at += Vec2{0, 20};
    Frame(at, true);
  }
  Frame(at, false);
  float released = y();
  Frame(at, false);
  EXPECT_GT(y(), released);
  for (int i = 0; i < 600; ++i) Frame(at, false);
  EXPECT_EQ(scroll->velocity(), Vec2(0, 0));
  EXPECT_GE(y(), 0);
  EXPECT_LE(y(), 600.5f);
}

TEST_F(ScrollTest, DraggingAcrossAButtonScrollsInsteadOfClicking) {
  int clicks = 0;
  // 100 below the content's top, which is the view's top edge (y 1160 on screen).
  UiImage* item = Box("Item", {0, 400}, {200, 100}, content->gameObject());
  item->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  Vec2 onItem{540, 1060};
  Frame(onItem, true);
  Frames(2, onItem + Vec2{0, 60}, true);
  Frame(onItem + Vec2{0, 60}, false);
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(y(), 0);

  // A short tap on it still clicks.
  scroll->StopMovement();
  Vec2 now{540, item->rectTransform()->screenRect().y + 50};
  Frame(now, true);
  Frame(now + Vec2{0, 3}, false);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, MaskClipsThePointerToTheView) {
  int clicks = 0;
  // Far down the content, below the view's bottom edge (view spans y 760..1160 on screen).
  UiImage* hidden = Box("Hidden", {0, -900}, {200, 100}, content->gameObject());
  hidden->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  UiSystem::ForceUpdateCanvases(scene);
  Rect r = hidden->rectTransform()->screenRect();
  ASSERT_LT(r.y + r.height, 760);
  Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
  Frame(at, true);
  EXPECT_FALSE(Input::pointerConsumed());
  Frame(at, false);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollTest, TheWheelOverTheViewScrollsWithinItsEnds) {
  scroll->scrollSensitivity = 100;
  auto wheel = [&](Vec2 at, float notches) {
    Input::BeginFrame();
    Input::SetPointerPosition(at);
    Input::AddScroll({0, notches});
    scene.Frame(1.0f / 60);
  };
  Vec2 inView{540, 960}, outside{540, 300};
  wheel(inView, -2);  // two notches towards the player: further down the page
  EXPECT_FLOAT_EQ(y(), 200);
  wheel(outside, -2);  // not over the view: nothing moves
  EXPECT_FLOAT_EQ(y(), 200);
  wheel(inView, -9);  // far past the bottom end: stops there, even for an elastic view
  EXPECT_FLOAT_EQ(y(), 600);
  wheel(inView, 1);
  EXPECT_FLOAT_EQ(y(), 500);
  Frame(inView, false);
  EXPECT_GT(changes, 0);
  EXPECT_FLOAT_EQ(scroll->velocity().y, 0);  // no glide after a notch
}

using GridTest = UiFixture;

TEST_F(GridTest, CellsFillRowsFromTheTopLeftAndTheFitterSizesTheContent) {
  RectTransform* content =
      Rect_("Content", nullptr, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});  // screen top
  auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = {200, 150};
  grid->spacing = {10, 20};
  grid->padding = {30, 0, 40, 0};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 7; ++i) cells.push_back(CreateUiObject(scene, "Cell", content->gameObject()));
  CreateUiObject(scene, "Hidden", content->gameObject())->gameObject()->SetActive(false);
  LayoutRebuilder::ForceRebuildLayoutImmediate(*content);

  EXPECT_FLOAT_EQ(content->rect().height, 40 + 3 * 150 + 2 * 20);
  struct CellCase {
    int index;
    Rect screen;
  };
  // Content top at y 1920; the cell's top is 40 + row * 170 below it.
  const CellCase cases[] = {
      {0, {30, 1920 - 40 - 150, 200, 150}},
      {2, {30 + 2 * 210, 1920 - 40 - 150, 200, 150}},
      {4, {30 + 210, 1920 - 40 - 170 - 150, 200, 150}},
      {6, {30, 1920 - 40 - 340 - 150, 200, 150}},
  };
  for (const CellCase& c : cases) {
    ExpectRect(cells[static_cast<size_t>(c.index)]->screenRect(), c.screen,
               "cell " + std::to_string(c.index));
  }
}

}  // namespace
}  // namespace eng
