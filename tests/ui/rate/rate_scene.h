#pragma once
// The objects the rate and video-check popups reach: a game controller for the level in play,
// the screen controller with its dimming panel, the bridge with an ad scheduler the test
// drives, the rate controller and both popups (hidden, as in the main scene). Settings and
// resources live in a temporary folder.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/level/game_controller.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/io/temp_folder.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_image.h"
#include "services/bridge/bridge.h"
#include "tests/engine/io/log_capture.h"
#include "tests/services/bridge/fake_ad_scheduler.h"
#include "ui/controller/ui_controller.h"
#include "ui/rate/loading_ads_popup.h"
#include "ui/rate/rate_controller.h"
#include "ui/rate/rate_popup.h"

class RateSceneTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  void SetUp() override {
    savedRoot_ = eng::Resources::Root();
    eng::Resources::SetRoot(folder_.path());
    std::ofstream(folder_.File("services.json"))
        << R"({"storePage": "https://store.invalid/game"})";
    ASSERT_TRUE(eng::Prefs::Open(folder_.File("settings.db")));

    eng::GameObject* controllers = scene.CreateObject("GameController");
    game = controllers->AddComponent<GameController>();
    ui = controllers->AddComponent<UIController>();
    ui->panelPopup = scene.CreateObject("PanelPopup", nullptr, false)->AddComponent<eng::UiImage>();
    ui->panelPopup->color = {0, 0, 0, 0};
    bridge = scene.CreateObject("Bridge")->AddComponent<Bridge>();
    AdScheduler::Register(&ads);

    rate = scene.CreateObject("RateController")->AddComponent<RateController>();
    eng::GameObject* popup = scene.CreateObject("RatePopup", nullptr, false);
    ratePopup = popup->AddComponent<RatePopup>();
    ratePopup->container = scene.CreateObject("Box", popup);
    ratePopup->container->transform()->SetLocalScale({0, 0, 0});
    rate->ratePopup = ratePopup;

    eng::GameObject* loading = scene.CreateObject("LoadingAdsPopup", nullptr, false);
    loadingPopup = loading->AddComponent<LoadingAdsPopup>();
    loadingPopup->Loadding = scene.CreateObject("Loadding", loading);
    loadingPopup->Novideo = scene.CreateObject("Novideo", loading, false);
    scene.Frame(kFrame);
  }
  void TearDown() override {
    scene.Clear();
    eng::Prefs::Close();
    eng::Resources::SetRoot(savedRoot_);
  }

  void Run(float seconds) {
    // Adding a half rounds to the nearest frame, so a float just under a whole number loses none:
    // 0.3 s gives 18 frames and 0.07 s gives 4.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) scene.Frame(kFrame);
  }
  int64_t frame() const { return scene.clock().frameCount; }
  // Looks at the object's own flag only; an inactive parent does not count.
  static bool Shown(const eng::Component* c) { return c->gameObject()->activeSelf(); }
  static bool Shown(const eng::GameObject* o) { return o->activeSelf(); }

  LogCapture log;
  eng::TempFolder folder_;
  std::string savedRoot_;
  eng::Scene scene;
  GameController* game = nullptr;
  UIController* ui = nullptr;
  Bridge* bridge = nullptr;
  /// The ad scheduler the bridge asks whether a video is ready.
  FakeAdScheduler ads;
  RateController* rate = nullptr;
  RatePopup* ratePopup = nullptr;
  LoadingAdsPopup* loadingPopup = nullptr;
};
