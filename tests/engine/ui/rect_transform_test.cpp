#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

using RectTransformTest = UiFixture;

struct PlacementCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
  Rect screen;  // pixels from the bottom left of the 1080x1920 screen
};

// Parent: a 400x300 panel whose lower-left corner is at (100, 200) on the screen.
TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheScreenRect) {
  RectTransform* panel = Rect_("Panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {400, 300}, {100, 200});
  const PlacementCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {250, 325, 100, 50}},
      {"top-left corner, pivot top-left",
       {0, 1},
       {0, 1},
       {0, 1},
       {100, 50},
       {10, -20},
       {110, 430, 100, 50}},
      {"bottom-right, pivot bottom-right",
       {1, 0},
       {1, 0},
       {1, 0},
       {80, 40},
       {-5, 5},
       {415, 205, 80, 40}},
      {"stretched both ways with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {-20, -40},
       {0, 0},
       {110, 220, 380, 260}},
      {"stretched width, fixed height at the top",
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {0, 60},
       {0, 0},
       {100, 440, 400, 60}},
      {"stretched width, off-centre pivot moves with anchoredPosition",
       {0, 0.5f},
       {1, 0.5f},
       {0, 0.5f},
       {-100, 30},
       {25, 10},
       {125, 345, 300, 30}},
  };
  for (const PlacementCase& c : cases) {
    RectTransform* rt = Rect_(c.name, panel->gameObject(), c.anchorMin, c.anchorMax, c.pivot,
                              c.sizeDelta, c.anchored);
    ExpectRect(rt->screenRect(), c.screen, c.name);
  }
}

TEST_F(RectTransformTest, LocalPositionFollowsTheParentRectWhenItResizes) {
  RectTransform* panel =
      Rect_("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300}, {0, 0});
  RectTransform* corner =
      Rect_("Corner", panel->gameObject(), {1, 1}, {1, 1}, {1, 1}, {50, 50}, {0, 0});
  EXPECT_EQ(corner->localPosition(), Vec3(200, 150, 0));
  panel->SetSizeDelta({600, 500});
  EXPECT_EQ(corner->localPosition(), Vec3(300, 250, 0));
  EXPECT_EQ(corner->anchoredPosition(), Vec2(0, 0));
  // The canvas root follows the screen: a 9:19.5 screen at match 0 keeps scale 1 and grows.
  Screen::SetSize(1080, 2340);
  UiSystem::ForceUpdateCanvases(scene);
  ExpectRect(canvasRect->rect(), {-540, -1170, 1080, 2340});
  ExpectRect(corner->screenRect(), {540 + 250, 1170 + 200, 50, 50});
}

TEST_F(RectTransformTest, DirectTransformMovesAreTakenIntoAnchoredPosition) {
  RectTransform* box = Rect_("Box", nullptr, {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {100, 100});
  // The box's local position is relative to the canvas centre; a tween moving it in world
  // space (pixels here) must not be undone by the next layout pass.
  box->SetPosition({300, 400, 0});
  UiSystem::ForceUpdateCanvases(scene);
  EXPECT_EQ(box->anchoredPosition(), Vec2(300, 400));
  ExpectRect(box->screenRect(), {250, 350, 100, 100});
}

TEST_F(RectTransformTest, OffsetsMoveOneEdgeOnly) {
  RectTransform* strip = Rect_("Strip", nullptr, {0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {0, 0});
  strip->SetOffsetMax({strip->offsetMax().x, 160});
  ExpectRect(strip->screenRect(), {0, 0, 1080, 160});
  strip->SetOffsetMin({40, strip->offsetMin().y});
  ExpectRect(strip->screenRect(), {40, 0, 1040, 160});
}

TEST_F(RectTransformTest, ScaledCanvasMapsUnitsToPixels) {
  Screen::SetSize(540, 960);  // half the reference: scale 0.5
  UiSystem::ForceUpdateCanvases(scene);
  EXPECT_NEAR(canvas->scaleFactor(), 0.5f, 1e-6f);
  RectTransform* box = Rect_("Box", nullptr, {0, 0}, {0, 0}, {0, 0}, {200, 100}, {100, 100});
  ExpectRect(box->screenRect(), {50, 50, 100, 50});
}

}  // namespace
}  // namespace eng
