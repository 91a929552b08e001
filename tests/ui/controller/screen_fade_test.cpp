/*
 * Checks the full-screen fade and the dimming panel by counting frames. A screen fade covers in 30
 * frames, runs its callback, then uncovers in 30 more and hides the image. The panel fades in to a
 * fixed alpha and fades out until it is hidden. Alphas and visibility are read between frames, so
 * the exact frame of each change is part of what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/time/routines.h"
#include "engine/ui/ui_image.h"
#include "ui/controller/ui_controller.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// The controller alone, with its fade image and dimming panel (both black and hidden, as in the
// main scene), driven by fixed frames.
class ScreenFadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::GameObject* root = scene.CreateObject("GameController");
    ui = root->AddComponent<UIController>();
    ui->fadeScreen = MakeImage("FadeScreen");
    ui->panelPopup = MakeImage("PanelPopup");
    scene.Frame(kFrame);  // the controller starts
  }
  void TearDown() override { scene.Clear(); }

  eng::UiImage* MakeImage(const char* name) {
    eng::UiImage* image = scene.CreateObject(name, nullptr, false)->AddComponent<eng::UiImage>();
    image->color = {0, 0, 0, 0};
    return image;
  }
  int64_t frame() const { return scene.clock().frameCount; }
  bool Shown(eng::UiImage* image) const { return image->gameObject()->activeSelf(); }

  eng::Scene scene;
  UIController* ui = nullptr;
};

TEST_F(ScreenFadeTest, CallbackRunsAtFullCoverAndTheImageGoesAfterOneSecond) {
  const int64_t pressed = frame();
  // Starts at -1, which no frame count here can equal, so a callback that did not run fails the
  // check.
  int64_t calledAt = -1;
  float alphaAtCall = -1;
  ui->StartFadeScreen([&] {
    calledAt = frame();
    alphaAtCall = ui->fadeScreen->color.a;
  });
  EXPECT_TRUE(Shown(ui->fadeScreen.get()));
  int64_t hiddenAt = -1;
  float lowest = 0;
  // The limit of 90 frames ends the loop even if the image is not hidden.
  for (int i = 0; i < 90 && hiddenAt < 0; ++i) {
    scene.Frame(kFrame);
    lowest = std::min(lowest, ui->fadeScreen->color.a);
    if (!Shown(ui->fadeScreen.get())) hiddenAt = frame();
  }
  // 0.5 s covering, then 0.5 s uncovering, counted from the frame after the press.
  EXPECT_EQ(calledAt - pressed, 30);
  EXPECT_FLOAT_EQ(alphaAtCall, 1);
  EXPECT_EQ(hiddenAt - pressed, 60);
  EXPECT_LT(lowest, 0) << "in-back easing dips below 0 before covering";
  EXPECT_FLOAT_EQ(ui->fadeScreen->color.a, 0);
}

TEST_F(ScreenFadeTest, TwoFadesBothRunTheirCallbacks) {
  std::vector<int64_t> calls;
  ui->StartFadeScreen([&] { calls.push_back(frame()); });
  for (int i = 0; i < 10; ++i) scene.Frame(kFrame);
  // Starts while the first fade is still covering. Both callbacks must run, each 30 frames after
  // its own start, hence the distance of 10.
  ui->StartFadeScreen([&] { calls.push_back(frame()); });
  for (int i = 0; i < 90; ++i) scene.Frame(kFrame);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1] - calls[0], 10);
}

TEST_F(ScreenFadeTest, AnEmptyCallbackStillFades) {
  ui->StartFadeScreen(nullptr);
  // One frame more than the 60 a whole fade takes.
  for (int i = 0; i < 61; ++i) scene.Frame(kFrame);
  EXPECT_FALSE(Shown(ui->fadeScreen.get()));
}

TEST_F(ScreenFadeTest, PanelFadesInFromZeroToItsDimAlpha) {
  struct Case {
    bool forLoading;
    int frames;  // frames of the fade after the one that starts it
  };
  // At 60 frames a second, 15 frames are 0.25 s and 6 frames are 0.1 s for loading.
  for (Case c : {Case{false, 15}, Case{true, 6}}) {
    // A leftover alpha, to show that the fade begins at 0 whatever the panel had before.
    ui->panelPopup->color.a = 0.5f;
    if (c.forLoading) {
      ui->FadeInPanelForLoading();
    } else {
      ui->FadeInPanel();
    }
    EXPECT_TRUE(Shown(ui->panelPopup.get()));
    EXPECT_FLOAT_EQ(ui->panelPopup->color.a, 0) << "the first step writes 0";
    // Stops one frame short, so the alpha must still be below its target; the next frame must
    // reach it exactly.
    for (int i = 0; i < c.frames - 1; ++i) scene.Frame(kFrame);
    EXPECT_LT(ui->panelPopup->color.a, UIController::kPanelAlpha);
    scene.Frame(kFrame);
    EXPECT_FLOAT_EQ(ui->panelPopup->color.a, UIController::kPanelAlpha);
    EXPECT_FLOAT_EQ(ui->panelPopup->color.r, 0) << "the colour comes from the scene";
  }
}

TEST_F(ScreenFadeTest, PanelFadesOutAndIsHiddenAtASmallAlpha) {
  ui->FadeInPanel();
  // More than the 15 frames of the fade in, so the two fades do not overlap.
  for (int i = 0; i < 20; ++i) scene.Frame(kFrame);
  ui->FadeOutPanel();
  int frames = 0;
  float last = 1;
  while (Shown(ui->panelPopup.get()) && frames < 60) {
    // Kept from before each frame. The frame that hides the panel leaves its alpha as it was, so
    // the two match at the end.
    last = ui->panelPopup->color.a;
    scene.Frame(kFrame);
    ++frames;
  }
  EXPECT_EQ(frames, 15);
  EXPECT_GT(ui->panelPopup->color.a, 0) << "never written to 0";
  EXPECT_EQ(ui->panelPopup->color.a, last);
}

TEST_F(ScreenFadeTest, FadeInOfZeroTimeSetsTheTargetAtOnce) {
  bool done = false;
  // The routine runs up to its first wait inside this call. With zero time there is nothing to
  // wait for, so the callback has run before any frame.
  eng::StartRoutine(ui, ui->FadeIn(ui->panelPopup, 0, [&] { done = true; }));
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(ui->panelPopup->color.a, UIController::kPanelAlpha);
}

}  // namespace
