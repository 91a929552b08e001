// What the popups do as they open and close: the next button's first second, the captions and
// pictures, the level view shrinking into the board with the confetti after it, the lose
// character, and the rate check that outlives an early close.

#include <set>
#include <string>

#include "engine/anim/track_entry.h"
#include "engine/core/random.h"
#include "engine/ui/button.h"
#include "tests/ui/popups/popup_scene.h"
#include "ui/rate/rate_controller.h"
#include "ui/rate/rate_popup.h"

namespace {

class PopupOpenCloseTest : public PopupSceneTest {
 protected:
  // The tests take this as the sign that a press got through: a click that had started the fade
  // would leave the fade screen's object active a few frames later.
  bool FadeRunning() { return ui().fadeScreen->gameObject()->activeSelf(); }
};

TEST_F(PopupOpenCloseTest, NextIsDisabledForTheFirstSecondAndAPressThenDoesNothing) {
  LoadGame({{"LastLevelKey", 4}, {"CurrentLevelKey", 4}});
  Play(4);
  for (ResultPopup* popup :
       {static_cast<ResultPopup*>(&winPopup()), static_cast<ResultPopup*>(&losePopup())}) {
    SCOPED_TRACE(popup->gameObject()->name());
    game().LoadLevel(4);
    Run(0.1f);
    if (popup == &winPopup()) {
      WinAndWaitForPopup();
    } else {
      LoseAndWaitForPopup();
    }
    Run(0.85f);  // about 0.9 s after the opening
    popup->buttonNext->Click();
    Run(0.1f);
    EXPECT_FALSE(FadeRunning()) << "the press did nothing";
    EXPECT_TRUE(Shown(popup));
    // WinAndWaitForPopup and its lose twin return about 0.05 s after the opening, so this point is
    // near 0.05 + 0.85 + 0.1 = 1.0 s. The extra 0.1 s puts the next check clearly past the limit
    // instead of on it.
    Run(0.1f);
    EXPECT_TRUE(popup->buttonNext->IsInteractable()) << "free after one second";
    popup->gameObject()->SetActive(false);
    Run(1.1f);
  }
}

TEST_F(PopupOpenCloseTest, AClosedPopupKeepsNextDisabledUntilItsNextOpeningHoldsItAgain) {
  LoadGame({{"LastLevelKey", 4}, {"CurrentLevelKey", 4}});
  Play(4);
  WinAndWaitForPopup();
  Run(0.3f);
  winPopup().OnClose();
  // About 1.85 s after the opening in all, well past the second the button is held for, so an
  // enabling that had outlived the close would show by now.
  Run(1.5f);
  EXPECT_FALSE(winPopup().buttonNext->interactable) << "its enabling went with the popup";
  winPopup().OnOpen();
  // Counted straight from OnOpen this time: 0.9 s is still inside the hold and 0.9 + 0.15 = 1.05 s
  // is past it, so the second opening has to start a full second of its own.
  Run(0.9f);
  EXPECT_FALSE(winPopup().buttonNext->interactable);
  Run(0.15f);
  EXPECT_TRUE(winPopup().buttonNext->interactable);
}

TEST_F(PopupOpenCloseTest, CaptionsComeFromTheFirstFiveOnlyAndPicturesFromTheWholeList) {
  LoadGame({});
  // A fixed seed gives the same draws in each run. If five captions are equally likely, the chance
  // that 300 openings miss a given one is 0.8 to the power 300, practically zero.
  eng::Random::Seed(20261224);
  auto check = [this](ResultPopup& popup, const auto& captions, auto open, auto close) {
    std::set<std::string> texts, pictures;
    // No frame runs between open and close, so the caption and the picture have to be set inside
    // OnOpen itself.
    for (int i = 0; i < 300; ++i) {
      open();
      texts.insert(popup.tittleText->text);
      pictures.insert(popup.tittleImage->sprite.path);
      close();
    }
    std::set<std::string> firstFive(captions.begin(), captions.begin() + 5);
    EXPECT_EQ(texts, firstFive) << "all five show, the sixth never";
    // Distinct paths are counted, so this holds only if each picture was drawn at least once and
    // no two entries share a path.
    EXPECT_EQ(pictures.size(), popup.spriteTittleImage.size());
    EXPECT_EQ(texts.count(captions[5]), 0u);
  };
  check(
      winPopup(), WinPopup::tittleRandoms, [this] { winPopup().OnOpen(); },
      [this] { winPopup().OnClose(); });
  check(
      losePopup(), LosePopup::tittleRandoms, [this] { losePopup().OnOpen(); },
      [this] { losePopup().OnClose(); });
  // Pins which caption sits at index 5, the one the check above expects never to see; reordering
  // the list fails here.
  EXPECT_EQ(WinPopup::tittleRandoms[5], std::string("Goal!"));
  EXPECT_EQ(LosePopup::tittleRandoms[5], std::string("Just a little harder"));
}

TEST_F(PopupOpenCloseTest, TheLevelViewShrinksIntoTheBoardAndTheConfettiFollows) {
  LoadGame({{"LastLevelKey", 4}, {"CurrentLevelKey", 4}});
  Play(4);
  eng::Transform* view = game().liveLevel()->transform();
  WinAndWaitForPopup();
  WinPopup& popup = winPopup();
  // An empty list would let the confetti loops below pass without checking anything.
  ASSERT_FALSE(popup.fxWin.empty());
  for (auto& fx : popup.fxWin) EXPECT_FALSE(fx->gameObject()->activeSelf());
  Run(0.3f);
  EXPECT_GT(popup.container->alpha(), 0.3f);
  EXPECT_LT(popup.container->alpha(), 1);
  Run(0.25f);
  EXPECT_FLOAT_EQ(popup.container->alpha(), 1);
  EXPECT_NEAR(view->localScale().x, ResultPopup::kLevelViewScale, 1e-4f);
  const eng::Vec3 at = popup.rootShowLevel->transform()->position();
  EXPECT_NEAR(view->position().x, at.x, 1e-4f);
  EXPECT_NEAR(view->position().y, at.y, 1e-4f);
  for (auto& fx : popup.fxWin) EXPECT_TRUE(fx->gameObject()->activeSelf());
  Run(0.2f);  // the last button's pop starts 0.3 s in
  for (auto& button : popup.listButton) {
    EXPECT_NEAR(button->transform()->localScale().x, 1, 1e-3f) << button->name() << " popped in";
  }

  // The checks after this run without a frame in between, so OnClose has to reset the alpha, the
  // confetti and the button scales at once, not by animation.
  popup.OnClose();
  EXPECT_FALSE(Shown(&popup));
  EXPECT_FLOAT_EQ(popup.container->alpha(), 0);
  for (auto& fx : popup.fxWin) EXPECT_FALSE(fx->gameObject()->activeSelf());
  for (auto& button : popup.listButton) EXPECT_FLOAT_EQ(button->transform()->localScale().x, 0);
}

TEST_F(PopupOpenCloseTest, TheLoseCharacterComesInOnceTheContentShowsAndGoesAtTheClose) {
  LoadGame({{"LastLevelKey", 5}, {"CurrentLevelKey", 5}});
  Play(5);
  LoseAndWaitForPopup();
  eng::SkeletonGraphic& oops = *losePopup().oopsSkeleton;
  Run(0.4f);
  EXPECT_EQ(oops.GetCurrent(0), nullptr) << "the content is still fading in";
  Run(0.15f);
  ASSERT_NE(oops.GetCurrent(0), nullptr);
  EXPECT_EQ(oops.GetCurrent(0)->animationName(), LosePopup::kOopsIn);
  EXPECT_FALSE(oops.GetCurrent(0)->loop);
  losePopup().OnClose();
  ASSERT_NE(oops.GetCurrent(0), nullptr);
  EXPECT_EQ(oops.GetCurrent(0)->animationName(), LosePopup::kOopsOut);
  EXPECT_EQ(StoredInt("LastLevelKey"), 5) << "the lose popup leaves the progress alone";
  EXPECT_EQ(StoredInt("CurrentLevelKey"), 5);
}

TEST_F(PopupOpenCloseTest, TheRateCheckFiresEvenWhenThePopupClosesFirst) {
  LoadGame({{"LastLevelKey", 5}, {"CurrentLevelKey", 5}});
  Play(5);
  WinAndWaitForPopup();
  winPopup().OnClose();
  // The popup was closed about 0.05 s after it opened, so the rate check has to come from
  // something that this close does not stop. The stored 5 is the level just played.
  Run(0.55f);
  EXPECT_TRUE(Shown(RateController::instance->ratePopup.get()));
  EXPECT_EQ(StoredInt("RateLevelKey"), 5);
}

TEST_F(PopupOpenCloseTest, ShareShowsTheCaptureLayerAndKeepsThePopupOpen) {
  LoadGame({{"LastLevelKey", 4}, {"CurrentLevelKey", 4}});
  Play(4);
  WinAndWaitForPopup();
  Run(1.0f);
  winPopup().OnClickShareButton();
  Run(0.2f);
  EXPECT_TRUE(Shown(&winPopup()));
  // The capture layer may be unset, in which case only the popup's staying open is checked.
  if (ui().captureCanvas) {
    EXPECT_TRUE(ui().captureCanvas->activeSelf());
    winPopup().OnClose();
    EXPECT_FALSE(ui().captureCanvas->activeSelf());
  }
}

}  // namespace
