/*
 * Plays levels through the controller in a built main scene: loading, winning, losing, replaying,
 * leaving, and starting from stored progress. A test writes the level's template, builds the
 * scene, loads the level and steps frames by hand, then checks object states and the frame in
 * which a log line appeared. Timelines count frames of 1/60 s from f0, the frame of the verdict. A
 * load makes a live level and a capture copy with the same object names, so checks must say which
 * of the two they look in. Looped tests share one log and one controller instance between rounds,
 * so they clear the log, rebuild the scene or build it just once, as the case needs.
 */
#include <gtest/gtest.h>

#include "core/settings/section_settings.h"
#include "core/special/special_game_controller.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/core/level/level_scene.h"
#include "ui/gameplay/game_play.h"
#include "ui/popups/lose_popup.h"
#include "ui/popups/win_popup.h"
#include "ui/progress/level_progress.h"

namespace {

// Gives the timeline tests a common starting point, one frame after the load, so that their frame
// counts agree.
class LevelFlowTest : public LevelSceneTest {
 protected:
  // The scene with a level loaded and its first frame run (its components have started).
  void StartAt(int id) {
    WriteLevel(id);
    BuildMainScene();
    // Runs before the load because the controller takes its level from stored progress at start;
    // the id set by the load has to come after that.
    Frames(1);
    controller().LoadLevel(id);
    Frames(1);
  }
};

TEST_F(LevelFlowTest, LoadLevelWritesTheHudAndBuildsLiveLevelAndCaptureCopy) {
  StartAt(12);
  GamePlay& play = *ui().gamePlay;
  EXPECT_EQ(play.levelName->text, "LEVEL 12");
  EXPECT_EQ(ui().CurrentState(), State::Play);
  EXPECT_TRUE(play.btnBack->enabled() && play.btnHint->enabled() && play.btnSkip->enabled());
  EXPECT_TRUE(ui().hintObj->activeSelf());
  EXPECT_TRUE(ui().levelProgress->gameObject()->activeSelf());
  EXPECT_EQ(controller().currentLevelID, 12);
  EXPECT_EQ(CountLines("LevelLoaded_12"), 1);

  eng::GameObject* live = controller().liveLevel();
  eng::GameObject* copy = controller().captureLevel();
  ASSERT_NE(live, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(live->parent()->name(), "LevelParent");
  EXPECT_EQ(copy->parent()->name(), "CaptureParent");
  // Verdicts act on currentLevel, so it has to be the live level's component and not the copy's.
  EXPECT_EQ(controller().currentLevel.get(), live->GetComponent<LevelContent>());
  LevelContent* copyContent = copy->GetComponent<LevelContent>();
  EXPECT_TRUE(copyContent->isCaptureLevel);
  EXPECT_FALSE(controller().currentLevel->isCaptureLevel);
  // The copy's references point into the copy, not back into the live level.
  EXPECT_EQ(copyContent->ObjHint.get(), InCopy("Hint"));
  // The hint path is moved into the level's plane when the level wakes.
  EXPECT_EQ(InLive("Hint")->transform()->position().z, 0);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(LevelFlowTest, CaptureCopyTakesItsWinningPoseAndTheLiveLevelDoesNot) {
  WriteLevel(7);
  BuildMainScene();
  Frames(1);
  controller().LoadLevel(7);
  // The copy starts in the next frame; its pose comes 0.05 s (3 frames of 1/60 s) later,
  // counting the start frame itself.
  Frames(2);
  // Two frames make 2/60 = 0.033 s, still short of 0.05 s; the third frame reaches it.
  EXPECT_NE(InCopy("Glass"), nullptr);
  Frames(1);
  EXPECT_EQ(InCopy("Glass"), nullptr);
  EXPECT_EQ(InCopy("Trap"), nullptr);
  EXPECT_TRUE(InCopy("Shine")->activeSelf());
  // The ending sprite is no part of the pose.
  Frames(150);
  // The 150 frames are 2.5 s, well past the 1.8 s at which a won live level shows this sprite.
  EXPECT_FALSE(InCopy("Ending")->activeSelf());
  // No verdict was given, so the live level must still have what the copy's pose destroyed.
  EXPECT_NE(InLive("Glass"), nullptr);
  EXPECT_FALSE(InLive("Shine")->activeSelf());
}

// The win runs in two waits: 1 s in the level (60 frames) up to the ShowWinPopup line, then 0.5 s
// in the controller (30 frames) up to the popup itself, hence f0 + 60 and f0 + 90.
TEST_F(LevelFlowTest, WinTimeline) {
  StartAt(4);
  const int64_t f0 = frame();
  controller().DoWin();
  EXPECT_EQ(ui().CurrentState(), State::None);
  EXPECT_FALSE(ui().hintObj->activeSelf());
  auto* stripCanvas = ui().levelProgress->GetComponent<eng::Canvas>();
  // The progress strip is raised to the popup layer by the verdict itself, before any popup is
  // open.
  EXPECT_EQ(stripCanvas->sortingLayerName, "Popup");
  EXPECT_EQ(stripCanvas->sortingOrder, 2);
  LevelContent& level = *controller().currentLevel;
  EXPECT_TRUE(level.BlockLv);
  EXPECT_FALSE(InLive("Status")->activeSelf());
  // The event carries the id padded to two digits and is logged in the same frame as the call, not
  // after a wait.
  EXPECT_EQ(FrameOfLine("Complete 04"), f0);

  Frames(1);  // destruction of the staged objects takes effect at the end of the frame
  EXPECT_EQ(InLive("Trap"), nullptr);
  EXPECT_EQ(InLive("Glass"), nullptr);
  EXPECT_TRUE(InLive("Shine")->activeSelf());
  EXPECT_FALSE(InLive("Hint")->activeSelf());
  // For level 4 the load leaves this object hidden, so finding it active means it was switched on
  // since.
  EXPECT_TRUE(InLive("Tutorial")->activeSelf());

  Frames(150);
  EXPECT_EQ(FrameOfLine("ShowWinPopup"), f0 + 60);
  EXPECT_EQ(FrameOfLine("WinPopup open"), f0 + 90);
  EXPECT_EQ(CountLines("ShowWinPopup"), 1);
  EXPECT_TRUE(ui().winPopup->gameObject()->activeSelf());
  EXPECT_FALSE(ui().gamePlay->gameObject()->activeSelf());
}

TEST_F(LevelFlowTest, EndingSpriteFadesInFrom1Point8SecondsAfterTheWin) {
  StartAt(4);
  const int64_t f0 = frame();
  controller().DoWin();
  eng::GameObject* ending = InLive("Ending");
  auto* sprite = ending->GetComponent<eng::SpriteRenderer>();
  // No frame has run since DoWin, so this steps 107 frames. The sprite is due at 1.8 * 60 = 108,
  // which the next single frame reaches.
  Frames(static_cast<int>(f0 + 107 - frame()));
  EXPECT_FALSE(ending->activeSelf());
  Frames(1);
  EXPECT_TRUE(ending->activeSelf());
  Frames(9);  // half of the 0.3 s fade
  // The bounds are wide on purpose: they prove the fade is under way without fixing its curve.
  EXPECT_GT(sprite->color.a, 0.2f);
  EXPECT_LT(sprite->color.a, 1.0f);
  // Together with the 9 above this makes 19 frames since the sprite appeared, one more than the 18
  // of a 0.3 s fade.
  Frames(10);
  EXPECT_FLOAT_EQ(sprite->color.a, 1.0f);
}

// Same two waits as a win, 60 and then 30 frames, but with the lose lists: Smile is destroyed and
// Cry shown, while Glass, which a win destroys, stays.
TEST_F(LevelFlowTest, LoseTimeline) {
  StartAt(4);
  const int64_t f0 = frame();
  controller().DoLose();
  EXPECT_EQ(ui().CurrentState(), State::None);
  EXPECT_FALSE(ui().hintObj->activeSelf());
  EXPECT_EQ(FrameOfLine("Fail 04"), f0);
  Frames(1);
  EXPECT_EQ(InLive("Smile"), nullptr);
  EXPECT_TRUE(InLive("Cry")->activeSelf());
  EXPECT_FALSE(InLive("Caught")->activeSelf());
  EXPECT_NE(InLive("Glass"), nullptr);

  Frames(150);
  EXPECT_EQ(FrameOfLine("ShowLosePopup"), f0 + 60);
  EXPECT_EQ(FrameOfLine("LosePopup open"), f0 + 90);
  EXPECT_TRUE(ui().losePopup->gameObject()->activeSelf());
  EXPECT_FALSE(ui().winPopup->gameObject()->activeSelf());
}

TEST_F(LevelFlowTest, LossOfTheSecondKindUsesItsOwnLists) {
  StartAt(4);
  // Has to be set before the verdict. With it Caught is shown and Hand hidden, and the objects of
  // the ordinary loss, Smile and Cry, keep their state.
  controller().currentLevel->modelClose = true;
  controller().DoLose();
  Frames(1);
  EXPECT_TRUE(InLive("Caught")->activeSelf());
  EXPECT_FALSE(InLive("Hand")->activeSelf());
  EXPECT_NE(InLive("Smile"), nullptr);
  EXPECT_FALSE(InLive("Cry")->activeSelf());
}

TEST_F(LevelFlowTest, InterstitialOnlyAfterLevel3) {
  for (int id : {1, 2, 3, 4, 5}) {
    for (bool win : {true, false}) {
      SCOPED_TRACE(testing::Message() << "level " << id << (win ? " win" : " lose"));
      WriteLevel(id);
      if (!GameController::instance) BuildMainScene();
      Frames(1);
      // Drops the lines of earlier rounds, so the counts below belong to this level and verdict
      // alone.
      log_.clear();
      controller().LoadLevel(id);
      Frames(1);
      win ? controller().DoWin() : controller().DoLose();
      // Enough for the popup at frame 90 but with little to spare; longer waits in the sequence
      // would need a larger number here.
      Frames(100);
      // The boundary lies between 3 and 4: level 3 gives no line and level 4 gives one. The popup
      // below opens in either case.
      EXPECT_EQ(CountLines(win ? "ShowWinPopup" : "ShowLosePopup"), id > 3 ? 1 : 0);
      EXPECT_EQ(CountLines(win ? "WinPopup open" : "LosePopup open"), 1);
    }
  }
}

TEST_F(LevelFlowTest, FirstTwoLevelsShowTheHintPathAndHideTheHintButton) {
  struct Case {
    int id;
    bool freeHint;
  };
  for (Case c : {Case{1, true}, Case{2, true}, Case{3, false}, Case{4, false}}) {
    SCOPED_TRACE(c.id);
    WriteLevel(c.id);
    if (!GameController::instance) BuildMainScene();
    controller().LoadLevel(c.id);
    // Read before a frame has run, so these states must come from the load itself.
    EXPECT_EQ(ui().hintObj->activeSelf(), !c.freeHint);
    EXPECT_EQ(InLive("Hint")->activeSelf(), c.freeHint);
    EXPECT_EQ(InLive("Tutorial")->activeSelf(), c.freeHint);
    Frames(1);
  }
}

TEST_F(LevelFlowTest, ReplayAfterAWin) {
  struct Case {
    int won;
    int idAfterPopup;  // what the win popup left in currentLevelID
    int replayed;
  };
  // After a win the id has normally moved on, so replay goes back one: 13 gives 12. Winning 269 or
  // 270 leaves 270 in both cases, yet the first must replay 269 and the second 270, so the id
  // alone cannot decide.
  for (Case c : {Case{12, 13, 12}, Case{269, 270, 269}, Case{270, 270, 270}}) {
    SCOPED_TRACE(c.won);
    WriteLevel(c.won);
    if (!GameController::instance) BuildMainScene();
    controller().LoadLevel(c.won);
    // Recorded at load time, while the level being played is still known; it is true for 269 and
    // false for 12 and 270.
    EXPECT_EQ(controller().playBeforeLastLevel, c.won == 269);
    // Stands in for the win popup, which is not run in this test.
    controller().currentLevelID = c.idAfterPopup;
    log_.clear();
    controller().RePlayOnWin();
    EXPECT_EQ(controller().currentLevelID, c.replayed);
    EXPECT_EQ(CountLines("LevelLoaded_" + std::to_string(c.replayed)), 1);
    Frames(1);
  }
}

TEST_F(LevelFlowTest, NextAndReplayOnLoseLoadCurrentLevelID) {
  WriteLevel(8);
  WriteLevel(9);
  BuildMainScene();
  controller().LoadLevel(8);
  controller().RePlayOnLose();
  EXPECT_EQ(CountLines("LevelLoaded_08"), 2);
  controller().currentLevelID = 9;
  // NextLevel does not add one itself: with the id at 9 it loads level 9, so whoever calls it must
  // have moved the id first.
  controller().NextLevel();
  EXPECT_EQ(controller().liveLevel()->name(), "lv9");
}

TEST_F(LevelFlowTest, LeavingBeforeTheLevelsDelayedStepDropsTheRestOfTheSequence) {
  StartAt(4);
  controller().DoWin();
  // Half a second in, before the level's own 1 s step at frame 60. That wait ends with the level,
  // so the controller's later step is never reached.
  Frames(30);
  controller().DestroyLevel();
  Frames(150);
  EXPECT_EQ(CountLines("ShowWinPopup"), 0);
  EXPECT_EQ(CountLines("WinPopup open"), 0);
  EXPECT_EQ(controller().liveLevel(), nullptr);
  EXPECT_EQ(controller().captureLevel(), nullptr);
}

TEST_F(LevelFlowTest, TheControllersPopupStepFiresAfterTheLevelIsGone) {
  StartAt(4);
  const int64_t f0 = frame();
  controller().DoLose();
  Frames(70);  // past the level's 1 s step, before the controller's 0.5 s step
  controller().DestroyLevel();
  // Brings the total to 110 frames, past the popup at 90. The second wait belongs to the
  // controller and therefore outlives the level.
  Frames(40);
  EXPECT_EQ(FrameOfLine("LosePopup open"), f0 + 90);
}

TEST_F(LevelFlowTest, DestroyLevelRemovesBothCopiesAndTheirTemplates) {
  StartAt(6);
  eng::GameObject* levelParent = controller().levelParent.get();
  eng::GameObject* captureParent = controller().captureParent.get();
  controller().DestroyLevel();
  // Destruction takes effect at the end of the frame, so the parents' children can be counted only
  // after one has run.
  Frames(1);
  EXPECT_TRUE(levelParent->children().empty());
  EXPECT_TRUE(captureParent->children().empty());
  // The template was dropped from the cache: a changed file is read again.
  WriteResource("Level/lv6.json", R"({"name": "fresh",
    "components": [{"type": "LevelContent", "ObjHint": "Hint", "stt": "Status"}],
    "children": [{"name": "Hint"}, {"name": "Status"}]})");
  controller().LoadLevel(6);
  ASSERT_NE(controller().liveLevel(), nullptr);
  EXPECT_EQ(controller().liveLevel()->name(), "fresh");
}

TEST_F(LevelFlowTest, BadLevelTemplatesAreOneErrorAndTheGameGoesOnWithoutALevel) {
  struct Case {
    const char* text;  // null: no file at all
  };
  // Read at the change, or first when the screen starts to cover (as a fade does): one line.
  for (bool prepared : {false, true}) {
    // Three ways to fail: no file, text that is not valid JSON, and a valid template whose root
    // has no LevelContent.
    for (Case c : {Case{nullptr}, Case{R"({"components": [)"},
                   Case{R"({"name": "bare", "children": [{"name": "A"}]})"}}) {
      SCOPED_TRACE(c.text ? c.text : "missing");
      SCOPED_TRACE(prepared ? "prepared" : "loaded at once");
      if (c.text) WriteResource("Level/lv40.json", c.text);
      if (!GameController::instance) BuildMainScene();
      WriteLevel(41);
      // Puts a good level in play first, so that the failed load is also shown to remove the level
      // it was to replace.
      controller().LoadLevel(41);
      Frames(1);
      log_.clear();
      // If preparing has already reported the bad template, the load that follows must not report
      // it a second time.
      if (prepared) controller().PrepareLevel(40);
      controller().LoadLevel(40);
      EXPECT_EQ(Errors().size(), 1u);
      EXPECT_EQ(controller().liveLevel(), nullptr);
      EXPECT_EQ(controller().captureLevel(), nullptr);
      Frames(1);
      EXPECT_TRUE(controller().levelParent->children().empty());
      // A verdict with no level in play changes nothing and does not crash.
      controller().DoWin();
      Frames(100);
      EXPECT_EQ(CountLines("WinPopup open"), 0);
      // Every case uses the same path, so cached templates are dropped to have the next round read
      // its own text.
      eng::UnloadUnusedTemplates();
    }
  }
}

TEST_F(LevelFlowTest, ScreenAspectChoosesTheCanvasMatch) {
  struct Case {
    int width, height;
    float match;
    bool stripMoved;
  };
  // Width over height decides: 1080/1920 = 0.5625 gives 0.5, 1080/2160 = 0.5 gives 0 and also
  // moves the strip, and 1200/1600 = 0.75 gives 1.
  for (Case c :
       {Case{1080, 1920, 0.5f, false}, Case{1080, 2160, 0, true}, Case{1200, 1600, 1, false}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    scene_.Clear();
    // Set before the scene is built, so that its components find the new size when they start.
    eng::Screen::SetSize(c.width, c.height);
    BuildMainScene();
    Frames(1);
    auto* scaler = scene_.Find("Canvas")->GetComponent<eng::CanvasScaler>();
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.match);
    auto* strip = dynamic_cast<eng::RectTransform*>(ui().levelProgress->transform());
    eng::Vec2 at = strip->anchoredPosition();
    EXPECT_EQ(at.x == UIController::kNarrowProgressX && at.y == UIController::kNarrowProgressY,
              c.stripMoved);
  }
}

TEST(GameControllerRound, RoundsHalfToEven) {
  struct Case {
    float value;
    int digits;
    float rounded;
  };
  // The values 2.5, 3.5, 0.125 and 0.375 are exact in binary, so they are true ties: 12.5
  // hundredths go to 12 and 37.5 to 38. The others are not ties and go to the nearest, as 74.99
  // goes to 75.
  for (Case c : {Case{56.25f, 0, 56}, Case{2.5f, 0, 2}, Case{3.5f, 0, 4}, Case{0.5625f, 2, 0.56f},
                 Case{0.125f, 2, 0.12f}, Case{0.375f, 2, 0.38f}, Case{0.7499f, 2, 0.75f}}) {
    EXPECT_FLOAT_EQ(GameController::Round(c.value, c.digits), c.rounded) << c.value;
  }
}

TEST_F(LevelFlowTest, CreationAppliesTheUnlockSwitchToStoredProgress) {
  struct Case {
    bool unlockAll;
    int storedLast;
    bool storedWinAll;
    int last, current;
    bool winAll;
  };
  // With the switch on, a stored 12 becomes 270 with everything won. With it off the stored level
  // stays, and the won flag follows from it: a stored true is taken back at 12 and kept at 270.
  for (Case c : {Case{true, 12, false, 270, 270, true}, Case{false, 12, true, 12, 12, false},
                 Case{false, 270, true, 270, 270, true}}) {
    SCOPED_TRACE(testing::Message() << c.unlockAll << " " << c.storedLast);
    scene_.Clear();
    eng::Prefs::DeleteAll();
    SectionSettings::SetLastLevel(c.storedLast);
    SectionSettings::SetWinAllLevel(c.storedWinAll);
    // The fragment starts with a comma because it continues a list of JSON fields.
    BuildMainScene(c.unlockAll ? R"(, "unlockAllLevel": true)" : "");
    Frames(1);
    EXPECT_EQ(SectionSettings::LastLevel(), c.last);
    EXPECT_EQ(SectionSettings::CurrentLevel(), c.current);
    EXPECT_EQ(SectionSettings::WinAllLevel(), c.winAll);
    // At start the level in play is taken from the stored progress.
    EXPECT_EQ(controller().currentLevelID, c.current);
  }
}

TEST_F(LevelFlowTest, AStoredLevelOutsideTheGameLoadsTheNearestLevel) {
  struct Case {
    int stored, loaded;
    const char* event;  // the level start as analytics gets it
  };
  // The two ends of the range are the only templates written, so a load of any other number would
  // fail.
  WriteLevel(1);
  WriteLevel(270);
  for (Case c : {Case{-5, 1, "LevelLoaded_01"}, Case{0, 1, "LevelLoaded_01"},
                 Case{999, 270, "LevelLoaded_270"}}) {
    SCOPED_TRACE(c.stored);
    scene_.Clear();
    log_.clear();
    eng::Prefs::DeleteAll();
    SectionSettings::SetLastLevel(c.stored);
    SectionSettings::SetCurrentLevel(c.stored);
    BuildMainScene();
    Frames(1);
    // The stored number is read as it is; only the level loaded is brought into range.
    EXPECT_EQ(SectionSettings::CurrentLevel(), c.stored);
    EXPECT_EQ(SectionSettings::LastLevel(), c.stored);
    controller().LoadLevel(controller().currentLevelID);
    Frames(1);
    EXPECT_EQ(controller().currentLevelID, c.loaded);
    EXPECT_NE(controller().liveLevel(), nullptr);
    EXPECT_EQ(ui().gamePlay->levelName->text, "LEVEL " + std::to_string(c.loaded));
    // Bringing the number into range is logged once, naming both levels, but not as an error, as
    // the last check confirms.
    EXPECT_EQ(CountLines("there is no level " + std::to_string(c.stored) + "; loading level " +
                         std::to_string(c.loaded)),
              1);
    EXPECT_EQ(CountLines(c.event), 1);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
  }
}

// The shipped table points at a template that ships too (the scenario of that level plays it
// through; this library cannot build a whole level with its hand).
TEST_F(LevelFlowTest, ShippedSpecialTableNamesAShippedTemplate) {
  // Leaves the resource folder the tests write to, so that the lookup below reads the shipped
  // files.
  eng::Resources::SetRoot(oldRoot_);
  SpecialGameController* special =
      scene_.CreateObject("Special")->AddComponent<SpecialGameController>();
  ASSERT_TRUE(special->IsSpecialLevel(11));
  std::string path = special->GetSpecialLevelPath(11);
  EXPECT_EQ(path, "SpecialLevel/night_bridge");
  EXPECT_TRUE(eng::Resources::ReadFile(eng::Resources::FileFor(path, ".json")).has_value());
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
