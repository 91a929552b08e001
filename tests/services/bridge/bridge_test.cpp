// The bridge: level reports reach analytics (and attribution at level 10) at the next drain,
// rewarded videos pay through the ad scheduler's success event and the bridge's queue, and the
// queue takes actions from any thread.

#include "services/bridge/bridge.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/service_backends.h"
#include "engine/io/folders.h"
#include "engine/io/resources.h"
#include "engine/io/temp_folder.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/io/log_capture.h"
#include "tests/services/bridge/fake_ad_scheduler.h"

namespace {

using Json = nlohmann::json;
constexpr float kFrame = 1.0f / 60;

class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoot = eng::Resources::Root();
    eng::Resources::SetRoot(content.path());
    std::ofstream(content.File("services.json")) << R"({"level10EventToken": "k7x2qa"})";
    eng::Folders::Configure(data.path());
    eng::Services::Install(app::LocalServices());
    bridge = scene.CreateObject("Bridge")->AddComponent<Bridge>();
  }
  void TearDown() override {
    eng::Resources::SetRoot(savedRoot);
    eng::Folders::Configure("");
    eng::Services::Install(nullptr);
  }
  std::vector<Json> Records() {
    std::ifstream in(Bridge::AnalyticsFile());
    std::vector<Json> out;
    std::string line;
    while (std::getline(in, line)) out.push_back(Json::parse(line));
    return out;
  }
  // "client kind name=value" for each record, to compare whole runs at a glance.
  std::vector<std::string> Summary() {
    std::vector<std::string> out;
    for (const Json& r : Records()) {
      std::string text = r["client"].get<std::string>() + " " + r["kind"].get<std::string>();
      if (r.contains("name")) text.append(" ").append(r["name"].get<std::string>());
      if (r.contains("value")) text.append("=").append(r["value"].get<std::string>());
      if (r.contains("token")) text.append(" ").append(r["token"].get<std::string>());
      out.push_back(text);
    }
    return out;
  }

  eng::TempFolder content;
  eng::TempFolder data;
  std::string savedRoot;
  LogCapture log;
  eng::Scene scene;
  Bridge* bridge = nullptr;
  FakeAdScheduler ads;
};

TEST_F(BridgeTest, LevelLoadsReachAnalyticsAtTheNextDrain) {
  struct Case {
    int level;
    std::vector<std::string> records;
  };
  // Level numbers are padded to two digits, so 7 becomes 07 while 270 stays as it is. Only level
  // 10 adds an attribution record.
  const Case cases[] = {
      {7, {"analytics event LevelLoaded_07", "analytics userProperty LevelLoaded=lvl_07"}},
      {10,
       {"analytics event LevelLoaded_10", "analytics userProperty LevelLoaded=lvl_10",
        "attribution event k7x2qa"}},
      {270, {"analytics event LevelLoaded_270", "analytics userProperty LevelLoaded=lvl_270"}},
  };
  // The file grows through the whole test, so each case compares only what comes after this index:
  // 0 for level 7, 2 for level 10 and 5 for level 270.
  size_t before = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    bridge->SendEventLoadLevel(c.level);
    EXPECT_EQ(Summary().size(), before) << "sent inside the caller's step";
    scene.Frame(kFrame);
    std::vector<std::string> all = Summary();
    ASSERT_EQ(all.size(), before + c.records.size());
    EXPECT_EQ(
        std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
        c.records);
    before = all.size();
  }
  // Every call sends again; there is no once-only guard.
  bridge->SendEventLoadLevel(10);
  scene.Frame(kFrame);
  EXPECT_EQ(Summary().back(), "attribution event k7x2qa");
  // The token belongs in the attribution record, checked above, but must not appear in a log line.
  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find("k7x2qa"), std::string::npos) << "the token is in the log: " << line;
  }
}

TEST_F(BridgeTest, CompleteFailAndHintOnlyWriteTheirLine) {
  bridge->SendEventCompleteLevel(3);
  bridge->SendEventFailLevel(12);
  bridge->SendEventWatchHintLevel(9);
  scene.Frame(kFrame);
  // The numbers are padded as in the level events: 3 gives 03, 12 stays. The frame before this
  // drains the queue, so a record sent by mistake would already be in the file.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Complete 03", "Fail 12", "Watch Hint 09"}));
  EXPECT_TRUE(Records().empty());
}

TEST_F(BridgeTest, InterstitialRequestsDifferOnlyInTheirLogLine) {
  AdScheduler::Register(&ads);
  bridge->ShowInterstitial(InterstitialPosition::ShowWinPopup);
  bridge->ShowInterstitial();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"ShowWinPopup", "ShowInterstitial"}));
  // No frame has run, so the bridge calls the scheduler inside the request itself and leaves any
  // delay to it.
  EXPECT_EQ(ads.interstitials, 2);
}

TEST_F(BridgeTest, TheRewardRunsOneDrainAfterTheVideoClosesAndNeverWithoutOne) {
  int granted = 0;
  // With no scheduler the action is dropped, not kept: registering one below does not pay it, and
  // the count ends at 1.
  bridge->ShowReward([&] { ++granted; });  // no ad scheduler at all
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"ShowReward"});
  scene.Frame(kFrame);
  EXPECT_EQ(granted, 0);

  AdScheduler::Register(&ads);
  bridge->ShowReward([&] { ++granted; });
  // The event reaches the scheduler within the call. The check must stop the test, since the event
  // is dereferenced below.
  ASSERT_TRUE(ads.lastEvent);
  scene.Frame(kFrame);
  EXPECT_EQ(granted, 0) << "a reward is paid only once its video has closed";
  ads.lastEvent->Invoke();  // the scheduler reports the close from its own drain
  EXPECT_EQ(granted, 0) << "the reward waits for the bridge's queue";
  scene.Frame(kFrame);
  EXPECT_EQ(granted, 1);
  // One more drain shows that the action left the queue when it ran.
  scene.Frame(kFrame);
  EXPECT_EQ(granted, 1);
}

TEST_F(BridgeTest, VideoAvailabilityIsTheSchedulersAnswer) {
  EXPECT_FALSE(bridge->isAvailableVideoAds()) << "no scheduler, no video";
  AdScheduler::Register(&ads);
  EXPECT_FALSE(bridge->isAvailableVideoAds());
  ads.ready = true;
  EXPECT_TRUE(bridge->isAvailableVideoAds());
}

// The thread is joined before the frame, so both actions are surely queued, in a known order, when
// the drain begins. The actions hold references to locals of this test, which is sound because the
// drain happens before it returns.
TEST_F(BridgeTest, AnActionFromAnotherThreadRunsOnTheMainThreadAfterEarlierOnes) {
  std::vector<std::string> ran;
  const std::thread::id mainThread = std::this_thread::get_id();
  bool onMain = false;
  bridge->ExecuteOnMainThread.Enqueue([&] { ran.push_back("earlier"); });
  std::thread service([&] {
    bridge->ExecuteOnMainThread.Enqueue([&] {
      onMain = std::this_thread::get_id() == mainThread;
      ran.push_back("from the service thread");
    });
  });
  service.join();
  EXPECT_TRUE(ran.empty());
  scene.Frame(kFrame);
  EXPECT_EQ(ran, (std::vector<std::string>{"earlier", "from the service thread"}));
  EXPECT_TRUE(onMain);
}

TEST_F(BridgeTest, TheCrossPromotionCardScalesToTheCanvasReference) {
  struct Case {
    float width, height;
    bool scaler, constantPixels;
    float factor;
  };
  // The factors match the shorter side of the reference resolution divided by 720: 1080 / 720 =
  // 1.5 in either orientation, and 720 / 720 = 1. With no scaler, or with one in constant pixel
  // size, the factor stays 1.
  const Case cases[] = {
      {720, 1280, true, false, 1.0f},   {1080, 1920, true, false, 1.5f},
      {1920, 1080, true, false, 1.5f},  {1280, 720, true, false, 1.0f},
      {1080, 1920, false, false, 1.0f}, {1080, 1920, true, true, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    eng::GameObject* canvas = scene.CreateObject("Canvas");
    if (c.scaler) {
      auto* scaler = canvas->AddComponent<eng::CanvasScaler>();
      scaler->referenceResolution = {c.width, c.height};
      if (c.constantPixels) scaler->uiScaleMode = eng::CanvasScaler::ScaleMode::ConstantPixelSize;
    }
    eng::GameObject* holder = scene.CreateObject("Cross", canvas);
    auto* container = holder->ReplaceTransform<eng::RectTransform>();
    bridge->ShowCrossAds(container, 0.5f);
    // Checked with no frame in between, so the scale is set within the call and does not wait for
    // the 0.5 second delay.
    EXPECT_FLOAT_EQ(container->localScale().x, c.factor);
    EXPECT_FLOAT_EQ(container->localScale().z, c.factor);
  }
}

}  // namespace
