/*
 * Opens the level list under different stored progress and checks what is built, how the buttons
 * look, which of them are shown and where the view rests. Launch stores the keys before the scene
 * loads, the first OnOpen builds the list, and later openings reuse it and only place the view
 * again. A button takes its look when it is built and keeps it until UpdateCurrentLevel names its
 * level. The geometry helpers bring edges and centres into one shared space before comparing them.
 * Level IDs start at 1, so a button's index is its ID minus one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/rect_transform.h"
#include "tests/ui/list_level/list_level_scene.h"
#include "ui/home/home.h"
#include "ui/list_level/scroll_rect_extension.h"

namespace {

// Levels below the stored last level are passed, that level is the frontier and those above are
// locked. The final level has no successor to move the frontier to, so it counts as passed only
// once WinAllLevelKey is set.
enum class Look { Passed, Frontier, Locked };

struct StatusCase {
  const char* name;
  int lastLevel;
  bool winAllLevel;
  int id;
  Look look;
};

class ListLevelTest : public ListLevelScene {
 protected:
  // The look the stored progress gave a button: its background, its button, its one icon.
  void ExpectLook(int id, Look look) {
    // The lookup is bounds-checked and throws for an id without a button, so id must be from 1 to
    // 270 and the list must have been opened.
    ItemLevel& it = item(id);
    const char* sprite = look == Look::Passed     ? "art/item_passed"
                         : look == Look::Frontier ? "art/item_frontier"
                                                  : "art/item_locked";
    EXPECT_EQ(it.bgImage->sprite.path, sprite) << "level " << id;
    EXPECT_EQ(it.button->enabled(), look != Look::Locked) << "level " << id;
    EXPECT_EQ(it.iconPassing->activeSelf(), look == Look::Passed) << "level " << id;
    EXPECT_EQ(it.iconProcessing->activeSelf(), look == Look::Frontier) << "level " << id;
    EXPECT_EQ(it.iconLock->activeSelf(), look == Look::Locked) << "level " << id;
  }

  // Pass only UI objects, whose transform is a RectTransform; the cast gives null for any other
  // kind.
  eng::RectTransform& Rect(eng::GameObject* o) {
    return *dynamic_cast<eng::RectTransform*>(o->transform());
  }
  // Top and bottom edge of an object's rectangle, in the list's own space.
  float Edge(eng::GameObject* o, bool top) {
    // Corner 0 is at the bottom left and corner 1 at the top left, so either one gives the height
    // of its edge.
    eng::Vec3 corners[4];
    Rect(o).GetWorldCorners(corners);
    return list().transform()->InverseTransformPoint(corners[top ? 1 : 0]).y;
  }
  float BandTop() { return list().topPivot->transform()->localPosition().y; }
  float BandBottom() { return list().bottomPivot->transform()->localPosition().y; }
  float ItemHeight(int id) {
    return Edge(item(id).gameObject(), true) - Edge(item(id).gameObject(), false);
  }

  // Scrolls the list by moving its content, and lets the scroll view report the move.
  void ScrollBy(float dy) {
    eng::RectTransform& content = *scroll().content;
    // Y grows upward, so a positive dy carries the buttons towards the top edge of the band.
    content.SetAnchoredPosition(content.anchoredPosition() + eng::Vec2{0, dy});
    Run(1.0f / 60);
  }
  // The centre of an object's rectangle, in the scroll view's own space.
  eng::Vec3 CentreInView(eng::RectTransform& target) {
    return scroll().transform()->InverseTransformPoint(
        ScrollRectExtension::GetWidgetWorldPoint(target));
  }
};

TEST_F(ListLevelTest, TheFirstOpeningBuildsEveryLevelThenOneFillerThenTheCardAndKeepsThem) {
  Launch({});
  EXPECT_FALSE(list().isInit) << "nothing is built before the list opens";
  list().OnOpen(false);
  const auto& children = list().levelUIContainer->children();
  ASSERT_EQ(children.size(), 272u);
  ASSERT_EQ(list().listItemLevel.size(), 270u);
  for (int id = 1; id <= 270; ++id) {
    ItemLevel* at = children[static_cast<size_t>(id - 1)]->GetComponent<ItemLevel>();
    ASSERT_NE(at, nullptr) << "child " << id - 1;
    // Child order and listItemLevel must agree, because item() and the index arithmetic in these
    // tests rely on it.
    EXPECT_EQ(at, list().listItemLevel[static_cast<size_t>(id - 1)].get());
    EXPECT_EQ(at->ID, id);
    EXPECT_EQ(at->idText->text, std::to_string(id));
  }
  EXPECT_EQ(children[270]->GetComponent<ItemLevel>(), nullptr);
  EXPECT_EQ(children[270]->name(), "Filler");
  EXPECT_EQ(children[271]->GetComponent<ItemLevel>(), nullptr);
  EXPECT_EQ(children[271]->name(), "CrossAds");
  EXPECT_FLOAT_EQ(list().height, 280) << "the button template's own height";
  EXPECT_TRUE(errors.empty()) << errors.front();

  // The same address and the same child count after reopening show that the buttons were kept, not
  // rebuilt.
  eng::GameObject* first = children[0].get();
  list().OnClose();
  EXPECT_FALSE(list().container->activeSelf());
  list().OnOpen(false);
  EXPECT_EQ(list().levelUIContainer->children().size(), 272u) << "opening again builds nothing";
  EXPECT_EQ(list().levelUIContainer->children()[0].get(), first);
}

TEST_F(ListLevelTest, ButtonsShowTheStoredProgress) {
  const StatusCase cases[] = {
      {"fresh install: level 1 is the frontier", 1, false, 1, Look::Frontier},
      {"fresh install: level 2 is locked", 1, false, 2, Look::Locked},
      {"fresh install: the last level is locked", 1, false, 270, Look::Locked},
      {"below the frontier: passed", 12, false, 11, Look::Passed},
      {"the frontier", 12, false, 12, Look::Frontier},
      {"above the frontier: locked", 12, false, 13, Look::Locked},
      {"the last level unlocked, not yet won", 270, false, 270, Look::Frontier},
      {"the last level won", 270, true, 270, Look::Passed},
      {"the one before it, once all are won", 270, true, 269, Look::Passed},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Looks are set when the list is built, so each case needs a freshly loaded scene.
    TearDown();
    // The settings file stays in the fixture's folder between launches, so a key left out here
    // could keep the previous case's value.
    Launch({{"LastLevelKey", c.lastLevel},
            {"CurrentLevelKey", 1},
            {"WinAllLevelKey", c.winAllLevel ? 1 : 0}});
    list().OnOpen(false);
    ExpectLook(c.id, c.look);
  }
}

TEST_F(ListLevelTest, OnlyTheLevelsNamedToUpdateCurrentLevelChangeTheirLook) {
  Launch({{"LastLevelKey", 12}, {"CurrentLevelKey", 12}});
  list().OnOpen(false);
  eng::GameObject* first = list().levelUIContainer->children()[0].get();
  // Level 12 is won as the frontier: the win stores the new frontier.
  eng::Prefs::SetInt("LastLevelKey", 13);
  list().OnClose();
  list().OnOpen(false);
  ExpectLook(12, Look::Frontier);  // opening alone refreshes nothing
  ExpectLook(13, Look::Locked);

  // 0 and 271 lie just outside the two ends of the ID range; both calls must leave the existing
  // buttons as they are.
  list().UpdateCurrentLevel(0);  // no button has ID 0
  list().UpdateCurrentLevel(271);
  ExpectLook(12, Look::Frontier);
  ExpectLook(13, Look::Locked);

  // Each call refreshes one button from the stored frontier, now 13: level 13 becomes the frontier
  // and level 12, below it, becomes passed.
  list().UpdateCurrentLevel(13);
  list().UpdateCurrentLevel(12);
  ExpectLook(12, Look::Passed);
  ExpectLook(13, Look::Frontier);
  ExpectLook(14, Look::Locked);
  EXPECT_EQ(list().levelUIContainer->children()[0].get(), first) << "no rebuild";
}

TEST_F(ListLevelTest, UpdateCurrentLevelBeforeTheListIsBuiltDoesNothing) {
  Launch({});
  list().UpdateCurrentLevel(1);
  EXPECT_TRUE(list().listItemLevel.empty());
  EXPECT_FALSE(list().isInit);
}

TEST_F(ListLevelTest, AButtonIsHiddenOnlyOnceItIsWhollyOutsideTheBand) {
  Launch({{"LastLevelKey", 135}, {"CurrentLevelKey", 135}});
  list().OnOpen(false);
  Run(0.1f);
  struct Case {
    const char* name;
    int id;
    bool aboveTop;  // leaves through the top edge, else through the bottom one
    float out;      // share of its height outside the band
    bool shown;
  };
  // The rows share one scene and run in order, each starting from the scroll position the last one
  // left. "Back to less than half" therefore shows a hidden button returning. A share of 1.02 puts
  // the near edge clearly past the band instead of exactly on it.
  const Case cases[] = {
      {"less than half above the top", 124, true, 0.4f, true},
      {"more than half above the top", 124, true, 0.6f, true},
      {"wholly above the top", 124, true, 1.02f, false},
      {"back to less than half", 124, true, 0.4f, true},
      {"less than half below the bottom", 148, false, 0.4f, true},
      {"more than half below the bottom", 148, false, 0.6f, true},
      {"wholly below the bottom", 148, false, 1.02f, false},
      {"back inside", 148, false, 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::GameObject* button = item(c.id).gameObject();
    const float h = ItemHeight(c.id);
    if (c.aboveTop) {
      // Scrolls by the wanted overhang minus the present one. With h = 280 and a share of 0.4 the
      // target is 112; a top edge still 500 below the band's top counts as -500, so the content
      // moves up 612.
      ScrollBy(c.out * h - (Edge(button, true) - BandTop()));
    } else {
      // The same sum mirrored, with the sign turned because leaving at the bottom needs the
      // content to move down. Going from 0.6 to 1.02 of 280 is 168 to 285.6, a move of -117.6.
      ScrollBy(-(c.out * h - (BandBottom() - Edge(button, false))));
    }
    EXPECT_EQ(item(c.id).showInUI, c.shown);
    EXPECT_EQ(item(c.id).container->activeSelf(), c.shown);
    EXPECT_TRUE(button->activeSelf()) << "the button keeps its cell in the grid";
  }
}

TEST_F(ListLevelTest, OpeningCentresOnTheLevelInPlayAsFarAsTheScrollRangeAllows) {
  Launch({{"LastLevelKey", 270}, {"CurrentLevelKey", 1}});
  list().OnOpen(false);
  // The normalized position is 1 at the top and 0 at the bottom. Level 1 cannot reach the middle
  // without pulling the content past its top, so the view stops at 1.
  EXPECT_FLOAT_EQ(scroll().verticalNormalizedPosition(), 1) << "level 1: the top of the list";
  EXPECT_TRUE(item(1).showInUI);
  EXPECT_FALSE(item(135).showInUI);

  game().currentLevelID = 135;
  list().OnOpen(false);
  // No frame runs between the opening and these checks, so OnOpen itself must both place the view
  // and update which buttons are shown.
  const eng::Vec3 wanted = CentreInView(*scroll().viewRect());
  const eng::Vec3 centre = CentreInView(Rect(item(135).gameObject()));
  EXPECT_NEAR(centre.y, wanted.y, 0.5f) << "level 135 in the middle of the view";
  EXPECT_TRUE(item(135).showInUI);
  EXPECT_FALSE(item(1).showInUI);
  EXPECT_FALSE(item(270).showInUI);

  // Passing true goes to the end of the list even though level 135 is still in play.
  list().OnOpen(true);
  EXPECT_FLOAT_EQ(scroll().verticalNormalizedPosition(), 0) << "the end: the bottom of the list";
  EXPECT_TRUE(item(270).showInUI);
  EXPECT_FALSE(item(135).showInUI);
  EXPECT_FLOAT_EQ(scroll().horizontalNormalizedPosition(), 0) << "the list never scrolls sideways";
}

TEST_F(ListLevelTest, WithoutMovementLimitsTheEndOfTheListComesToTheMiddleOfTheView) {
  Launch({});
  // With limits on, the view stops at 0 as in the test above. Lifting them reveals the real target
  // of OnOpen(true): the filler at child index 270, right after the last button.
  scroll().movementType = eng::ScrollView::MovementType::Unrestricted;
  list().OnOpen(true);
  eng::RectTransform& filler = Rect(list().levelUIContainer->children()[270].get());
  EXPECT_NEAR(CentreInView(filler).y, CentreInView(*scroll().viewRect()).y, 0.5f);
  EXPECT_LT(scroll().verticalNormalizedPosition(), 0) << "past the end of the range";
}

TEST_F(ListLevelTest, ALaunchAtTheLastLevelOpensTheListAtItsEndWithTheEndShown) {
  Launch({{"LastLevelKey", 270}, {"CurrentLevelKey", 270}});
  // The test never calls OnOpen: launching with level 270 in play has already opened the list and
  // put the home screen away.
  EXPECT_TRUE(list().container->activeInHierarchy());
  EXPECT_FALSE(UIController::instance->home->gameObject()->activeSelf());
  // Centred on level 270 itself, which the scroll range keeps at the bottom of the list.
  EXPECT_FLOAT_EQ(scroll().verticalNormalizedPosition(), 0);
  EXPECT_TRUE(item(270).showInUI) << "the band follows the centred view at once";
  EXPECT_FALSE(item(1).showInUI);
  Run(0.5f);
  EXPECT_GE(ClipsStarted("music/select_"), 1);
}

TEST_F(ListLevelTest, ALevelInPlayOutsideTheListLeavesTheViewWhereItWas) {
  Launch({});
  list().OnOpen(false);
  // Level 0 maps to position -1, which has no button to centre on, so the view stays at the top
  // where the first opening left it.
  game().currentLevelID = 0;
  list().OnOpen(false);
  EXPECT_EQ(LinesEqualTo("ListLevel: no item at position -1 to centre on"), 1);
  EXPECT_FLOAT_EQ(scroll().verticalNormalizedPosition(), 1);
  EXPECT_TRUE(list().container->activeSelf());
}

TEST_F(ListLevelTest, StartingToDragTheListSoundsThePage) {
  Launch({});
  list().OnOpen(false);
  const int before = ClipsStarted("sound/next_page_level");
  // The point is the middle of the 1080 x 1920 screen that Launch sets. The sound is counted with
  // no frame in between, so it must start with the drag itself.
  scroll().BeginDrag({540, 960});
  EXPECT_EQ(ClipsStarted("sound/next_page_level"), before + 1);
}

TEST_F(ListLevelTest, TheWidgetPointIsTheRectangleCentreWhateverItsPivot) {
  Launch({});
  list().OnOpen(false);
  // The content's pivot is its top edge.
  eng::RectTransform& content = *scroll().content;
  // The check needs an off-centre pivot; with a centred one, returning the pivot's own position
  // would pass as well.
  ASSERT_FLOAT_EQ(content.pivot().y, 1);
  eng::Vec3 corners[4];
  content.GetWorldCorners(corners);
  const eng::Vec3 point = ScrollRectExtension::GetWidgetWorldPoint(content);
  // Corners 0 and 2 are diagonal opposites, so their average is the centre.
  EXPECT_NEAR(point.x, (corners[0].x + corners[2].x) / 2, 0.01f);
  EXPECT_NEAR(point.y, (corners[0].y + corners[2].y) / 2, 0.01f);
  const eng::Vec3 local = ScrollRectExtension::GetWorldPointInWidget(content, point);
  // Local coordinates start at the pivot, here on the top edge, so the centre lies half the height
  // below it: a height of 1000 gives -500.
  EXPECT_NEAR(local.y, -content.rect().height / 2, 0.01f);
}

}  // namespace
