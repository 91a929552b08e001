/*
 * Runs the ShowAds component against a fake ad network that the fixture installs through the
 * service backends, on a scene whose game clock moves only when a test runs a frame. A test has
 * the fake send a notification, which calls the component's callbacks from another thread, then
 * runs a frame so the main thread acts on it, and checks the loads, shows and banner calls the
 * fake recorded. The fixture points process-wide state (resource root, settings, preferences,
 * folders, services, ad interval) at a temporary folder and resets it in TearDown. The tests cover
 * the interval between interstitials, load retries, reward payment, the banner strip and the
 * revenue records.
 */
#include "services/ads/show_ads.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/service_backends.h"
#include "engine/ads/local_ad_network.h"
#include "engine/io/folders.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/io/temp_folder.h"
#include "engine/scene/scene.h"
#include "services/ads/global_variable.h"
#include "services/bridge/banner_strip.h"
#include "services/bridge/bridge.h"
#include "services/settings/service_settings.h"
#include "tests/engine/io/log_capture.h"

namespace {

// These ids must match the ones SetUp writes into services.json, because the component knows its
// units only from there.
constexpr const char* kInter = "inter";
constexpr const char* kRewarded = "rewarded";
constexpr const char* kBanner = "banner";

// An ad network the test drives: it keeps what it is asked and makes the notifications the
// test asks for, as the real one does from its own thread.
class FakeNetwork final : public eng::AdNetwork {
 public:
  struct LoadCall {
    std::string unit;
    // Game-clock time of the request, from which the retry test measures its delays.
    double time;
  };

  void SetCallbacks(eng::AdCallbacks c) override { callbacks = std::move(c); }
  void SetSdkKey(const std::string& key) override { sdkKey = key; }
  void Initialize() override { initialized = true; }
  void Load(eng::AdFormat, const std::string& unit) override {
    // The clock is null until SetUp has run the first frame, so a load asked for before that is
    // recorded at time 0.
    loads.push_back({unit, clock ? clock->time : 0});
  }
  bool IsReady(const std::string& unit) const override { return ready.count(unit) > 0; }
  void Show(const std::string& unit, const std::string& placement,
            const std::string& customData) override {
    EXPECT_EQ(placement, "");
    EXPECT_EQ(customData, "");
    shows.push_back(unit);
    // One fill serves one show: after this the unit is not ready until a test sends Loaded or
    // inserts it again.
    ready.erase(unit);
  }
  void CreateBanner(const std::string& unit, eng::BannerPosition position) override {
    bannerCreated = unit;
    bannerPosition = position;
  }
  void SetBannerExtraParameter(const std::string&, const std::string& key,
                               const std::string& value) override {
    bannerParameters[key] = value;
  }
  void SetBannerBackgroundColor(const std::string&, eng::Color color) override {
    bannerColor = color;
  }
  void ShowBanner(const std::string& unit) override { bannerShows.push_back(unit); }
  void HideBanner(const std::string& unit) override { bannerHides.push_back(unit); }

  /// Each notification as the network would make it, on a thread of its own.
  void OnOtherThread(std::function<void()> notify) { std::thread(std::move(notify)).join(); }
  // The thread is joined before this returns, so the callback has finished and the test can read
  // the fake without a race. What the component queued for the main thread still waits for the
  // next frame.
  void Started() {
    OnOtherThread([this] { callbacks.started(); });
  }
  void Loaded(const std::string& unit) {
    // Marked ready before the callback runs, so a component that asks IsReady in response already
    // sees the fill.
    ready.insert(unit);
    OnOtherThread([this, unit] { callbacks.loaded(unit); });
  }
  void LoadFailed(const std::string& unit) {
    OnOtherThread([this, unit] { callbacks.loadFailed(unit, "No fill"); });
  }
  void DisplayFailed(const std::string& unit) {
    OnOtherThread([this, unit] { callbacks.displayFailed(unit, "broken"); });
  }
  void Hidden(const std::string& unit) {
    OnOtherThread([this, unit] { callbacks.hidden(unit); });
  }
  void Revenue(const eng::AdImpression& impression) {
    OnOtherThread([this, impression] { callbacks.revenuePaid(impression); });
  }

  const eng::FrameClock* clock = nullptr;
  eng::AdCallbacks callbacks;
  std::string sdkKey;
  bool initialized = false;
  std::vector<LoadCall> loads;
  // Tests also edit this set directly, to change what is ready without any notification reaching
  // the component.
  std::set<std::string> ready;
  std::vector<std::string> shows;
  std::string bannerCreated;
  // Starts at a position other than the BottomCenter the test expects, so the check proves that
  // CreateBanner was called with it. The zero color below serves the same way.
  eng::BannerPosition bannerPosition = eng::BannerPosition::TopCenter;
  std::map<std::string, std::string> bannerParameters;
  eng::Color bannerColor{0, 0, 0, 0};
  std::vector<std::string> bannerShows;
  std::vector<std::string> bannerHides;
};

class ShowAdsTest : public ::testing::Test {
 protected:
  // The longest step RunUntil takes, and so also how late a timed action may appear to happen.
  static constexpr float kFrame = 0.1f;

  void SetUp() override {
    // A process-wide interval in seconds that one test raises to 30, so it is set both here and in
    // TearDown.
    GlobalVariable::timerad = 15;
    oldRoot_ = eng::Resources::Root();
    eng::Resources::SetRoot(folder_.path());
    std::ofstream(folder_.File("services.json"))
        << R"({"adInterUnitId": "inter", "adRVUnitId": "rewarded", "bannerAdUnitId": "banner",)"
        << R"( "adSdkKey": "key"})";
    // Has to follow both the root change and the write. The temporary stream above is closed at
    // the end of its statement, so the file is complete by now.
    ReloadServiceSettings();
    ASSERT_TRUE(eng::Prefs::Open(folder_.File("settings.db")));
    eng::Folders::Configure(folder_.path());
    // The local clients, but for the ad network: the test's own.
    auto backends = std::make_shared<eng::ServiceBackends>(*app::LocalServices());
    // The caller owns the network; network_ is only a borrowed pointer for the test. The
    // definition is copied so a test can check what the component passed.
    backends->adNetwork = [this](const eng::LocalAdNetworkDef& def) {
      madeWith_ = def;
      auto network = std::make_unique<FakeNetwork>();
      network_ = network.get();
      return network;
    };
    eng::Services::Install(std::move(backends));
    // The component is added first and its fields are filled in afterwards. That works because the
    // network is made only in the first frame below.
    ads_ = scene_.CreateObject("ShowAds")->AddComponent<ShowAds>();
    // How the network behaves, as content sets it.
    ads_->adFillRate = 0.25f;
    ads_->adLoadDelay = 3;
    ads_->adFailureReason = "Out of stock";
    ads_->adVideo = "video/other";
    scene_.Frame(0);  // start at game-clock time 0
    ASSERT_TRUE(network_);
    network_->clock = &scene_.clock();
  }
  void TearDown() override {
    // The scene goes first, so its components are destroyed while the services, preferences and
    // folders they may use are still in place.
    scene_.Clear();
    eng::Services::Install(nullptr);
    GlobalVariable::timerad = 15;
    eng::Prefs::Close();
    eng::Folders::Configure("");
    eng::Resources::SetRoot(oldRoot_);
    // Read again only after the old root is back, or the settings would still come from the
    // temporary folder.
    ReloadServiceSettings();
  }

  double Now() const { return scene_.clock().time; }
  /// Runs frames until the game clock reads time.
  void RunUntil(double time) {
    // The last step is shortened to land on the requested time, and a time already reached runs no
    // frame. The small slack absorbs rounding in the summed steps, which could otherwise cost
    // extra tiny frames.
    while (Now() < time - 1e-6)
      scene_.Frame(static_cast<float>(std::min<double>(kFrame, time - Now())));
  }
  /// The SDK starts and the three units are set up; the interstitial and the video load.
  void StartWithAdsReady() {
    // Two frames are needed: the first sets the units up, the second handles their fills. The
    // clock then reads 0.2.
    network_->Started();
    scene_.Frame(kFrame);
    network_->Loaded(kInter);
    network_->Loaded(kRewarded);
    scene_.Frame(kFrame);
  }
  /// Asks for an interstitial at time and says whether one showed.
  bool InterstitialShowsAt(double time) {
    RunUntil(time);
    const size_t before = network_->shows.size();
    ads_->ShowInterstitial();
    EXPECT_EQ(network_->shows.size(), before);  // never inside the caller's call
    // A frame of zero length lets the queued request run without moving the clock, so the decision
    // falls at the requested time.
    scene_.Frame(0);
    const bool shown = network_->shows.size() > before;
    // Refilled without a notification, since Show used up the fill. A later refusal is then due to
    // the interval and not to a missing ad.
    if (shown) network_->ready.insert(kInter);  // the next one is loaded again at once
    return shown;
  }
  // The listener keeps the pointer, so the counter must outlive the event. It also checks that the
  // reward is paid on the test's own thread.
  std::shared_ptr<SuccessEvent> Reward(int* fired) {
    auto event = std::make_shared<SuccessEvent>();
    event->AddListener([fired, this] {
      EXPECT_EQ(std::this_thread::get_id(), mainThread_);
      ++*fired;
    });
    return event;
  }

  LogCapture log_;
  eng::TempFolder folder_;
  std::string oldRoot_;
  eng::Scene scene_;
  ShowAds* ads_ = nullptr;
  FakeNetwork* network_ = nullptr;
  eng::LocalAdNetworkDef madeWith_;
  std::thread::id mainThread_ = std::this_thread::get_id();
};

TEST_F(ShowAdsTest, StartsTheInstalledNetworkWithItsKeyAndSetsUpTheThreeUnitsOnceStarted) {
  EXPECT_FLOAT_EQ(madeWith_.fillRate, 0.25f);
  EXPECT_FLOAT_EQ(madeWith_.loadDelaySeconds, 3);
  EXPECT_EQ(madeWith_.failureReason, "Out of stock");
  EXPECT_EQ(madeWith_.videoFile, eng::Resources::FileFor("video/other", ".mp4"));
  EXPECT_EQ(ads_->network(), network_);
  EXPECT_TRUE(network_->initialized);
  EXPECT_EQ(network_->sdkKey, "key");
  EXPECT_TRUE(network_->loads.empty());
  network_->Started();
  EXPECT_TRUE(network_->loads.empty());  // handed to the main thread first
  scene_.Frame(kFrame);
  // Two loads for three units, because the banner is set up through CreateBanner instead of Load.
  ASSERT_EQ(network_->loads.size(), 2u);
  EXPECT_EQ(network_->loads[0].unit, kInter);
  EXPECT_EQ(network_->loads[1].unit, kRewarded);
  EXPECT_EQ(network_->bannerCreated, kBanner);
  EXPECT_EQ(network_->bannerPosition, eng::BannerPosition::BottomCenter);
  EXPECT_EQ(network_->bannerParameters["adaptive_banner"], "true");
  EXPECT_EQ(network_->bannerColor.r, 1);
  EXPECT_EQ(network_->bannerColor.a, 1);
  // The banner goes up with every fill.
  network_->Loaded(kBanner);
  // Both fills arrive before a single frame, and each must still lead to its own show.
  network_->Loaded(kBanner);
  scene_.Frame(kFrame);
  EXPECT_EQ(network_->bannerShows, (std::vector<std::string>{kBanner, kBanner}));
}

// Stands in for the screens' white strip and counts how often it is shown and hidden.
struct CountedStrip final : BannerStrip {
  // Installed for exactly the lifetime of the object, so no pointer to a destroyed strip stays
  // behind when the test ends.
  CountedStrip() { BannerStrip::Install(this); }
  ~CountedStrip() override { BannerStrip::Install(nullptr); }
  void ShowWhiteImage() override { ++shown; }
  void HideWhiteImage() override { ++hidden; }
  int shown = 0;
  int hidden = 0;
};

TEST_F(ShowAdsTest, TheWhiteStripGoesUpOnceWithEveryBannerShown) {
  CountedStrip strip;
  Bridge* bridge = scene_.CreateObject("Bridge")->AddComponent<Bridge>();
  network_->Started();
  scene_.Frame(kFrame);
  // The banner shows by itself on each fill...
  network_->Loaded(kBanner);
  network_->Loaded(kBanner);
  scene_.Frame(kFrame);
  EXPECT_EQ(network_->bannerShows.size(), 2u);
  EXPECT_EQ(strip.shown, 2);
  // ... and when the bridge asks for it.
  bridge->ShowBanner();
  // No frame runs between the bridge's call and these checks: showing the banner this way takes
  // effect at once, while an interstitial request waits for a frame.
  EXPECT_EQ(network_->bannerShows.size(), 3u);
  EXPECT_EQ(strip.shown, 3);
  bridge->HideBanner();
  EXPECT_EQ(network_->bannerHides.size(), 1u);
  EXPECT_EQ(strip.hidden, 1);
}

TEST_F(ShowAdsTest, NoInterstitialInTheFirstIntervalOfARunThenAReadyOneShows) {
  StartWithAdsReady();
  // Both ads are already loaded, so only the interval, counted from clock time 0, can refuse here
  // and at 14.9.
  EXPECT_FALSE(InterstitialShowsAt(1));
  EXPECT_FALSE(InterstitialShowsAt(14.9));
  EXPECT_TRUE(InterstitialShowsAt(15));
  // Showing does not restart the interval; only the close does.
  EXPECT_TRUE(InterstitialShowsAt(16));
}

TEST_F(ShowAdsTest, EachAdEventRestartsTheInterval) {
  StartWithAdsReady();
  // An interstitial closing at 100.
  RunUntil(100);
  // No interstitial was shown before this close; the notification alone restarts the interval,
  // which then runs from 100 to 115.
  network_->Hidden(kInter);
  scene_.Frame(0);
  EXPECT_FALSE(InterstitialShowsAt(110));
  EXPECT_TRUE(InterstitialShowsAt(115));

  // A rewarded request at 150 blocks until 165, with or without a video.
  network_->ready.erase(kRewarded);
  RunUntil(150);
  int fired = 0;
  // Nothing is ready, so no video shows, yet the request itself moves the next interstitial to 150
  // + 15 = 165.
  ads_->ShowAd(Reward(&fired));
  scene_.Frame(0);
  EXPECT_FALSE(InterstitialShowsAt(164.9));
  EXPECT_TRUE(InterstitialShowsAt(165));

  // The close of a rewarded video at 180 blocks until 195.
  network_->ready.insert(kRewarded);
  // Asked at 165, which alone would block until 180. The close at 180 pushes that on to 195.
  ads_->ShowAd(Reward(&fired));
  RunUntil(180);
  network_->Hidden(kRewarded);
  scene_.Frame(0);
  EXPECT_FALSE(InterstitialShowsAt(194.9));
  EXPECT_TRUE(InterstitialShowsAt(195));
}

TEST_F(ShowAdsTest, ALongerIntervalFromRemoteConfigurationCountsFromTheNextDecision) {
  StartWithAdsReady();
  // Changed after the component has started. At 29.9 the original 15 seconds are long over, so the
  // refusal shows that the interval is read at each decision.
  GlobalVariable::timerad = 30;
  EXPECT_FALSE(InterstitialShowsAt(29.9));
  EXPECT_TRUE(InterstitialShowsAt(30));
}

TEST_F(ShowAdsTest, ANegativeTimeSwitchesTheIntervalOffUntilTheNextEvent) {
  StartWithAdsReady();
  ads_->settimeshowad(-1);
  EXPECT_TRUE(InterstitialShowsAt(1));
  EXPECT_TRUE(InterstitialShowsAt(2));
  // The close comes at time 2 and brings the interval back, so the request at 3 is only one second
  // into it.
  network_->Hidden(kInter);
  scene_.Frame(0);
  EXPECT_FALSE(InterstitialShowsAt(3));
}

TEST_F(ShowAdsTest, ARequestThatFindsNothingReadyIsDropped) {
  network_->Started();
  scene_.Frame(kFrame);
  // At 20 the interval is over, so the missing fill is the only reason to refuse. The fill that
  // follows must not revive this request.
  EXPECT_FALSE(InterstitialShowsAt(20));
  network_->Loaded(kInter);
  RunUntil(21);
  EXPECT_TRUE(network_->shows.empty());
}

TEST_F(ShowAdsTest, FailedLoadsComeAgainAfterGrowingDelaysAndAFillStartsOver) {
  network_->Started();
  scene_.Frame(kFrame);
  // Consecutive failures of the interstitial, each answered at once; then a fill, then one
  // more failure.
  const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
  for (double delay : expected) {
    SCOPED_TRACE(delay);
    const size_t before = network_->loads.size();
    network_->LoadFailed(kInter);
    const double failedAt = Now();
    // Checks both sides of the delay. For the first failure, at 0.1 with a delay of 2, there is no
    // load by 1.9 and exactly one by 2.3.
    RunUntil(failedAt + delay - 0.2);
    EXPECT_EQ(network_->loads.size(), before);
    RunUntil(failedAt + delay + 0.2);
    ASSERT_EQ(network_->loads.size(), before + 1);
    EXPECT_EQ(network_->loads.back().unit, kInter);
    // A retry can only happen on a frame, so it may come up to one frame late; the extra term
    // covers rounding.
    EXPECT_NEAR(network_->loads.back().time - failedAt, delay, kFrame + 1e-3);
  }
  // The count keeps rising after the delay has reached its limit, and only a fill sets it back to
  // 0.
  EXPECT_EQ(ads_->retryInterAttempt, 8);
  network_->Loaded(kInter);
  scene_.Frame(kFrame);
  EXPECT_EQ(ads_->retryInterAttempt, 0);
  // The rewarded unit counts on its own.
  network_->LoadFailed(kRewarded);
  network_->LoadFailed(kInter);
  scene_.Frame(kFrame);
  EXPECT_EQ(ads_->retryInterAttempt, 1);
  EXPECT_EQ(ads_->retryRVAttempt, 1);
  EXPECT_EQ(ShowAds::RetryDelay(1), 2);
  EXPECT_EQ(ShowAds::RetryDelay(6), 64);
  // Far past the sixth attempt the limit must still hold, where plain doubling would give 2 to the
  // power of 40.
  EXPECT_EQ(ShowAds::RetryDelay(40), 64);
}

TEST_F(ShowAdsTest, AClosedRewardedVideoPaysTheLatestRequestOnceOnTheMainThread) {
  StartWithAdsReady();
  int first = 0;
  int second = 0;
  ads_->ShowAd(Reward(&first));
  ads_->ShowAd(Reward(&second));
  scene_.Frame(kFrame);
  // Both requests came before the frame, but only one video shows, and the later request's event
  // is the one that will be paid.
  ASSERT_EQ(network_->shows, (std::vector<std::string>{kRewarded}));
  EXPECT_EQ(first + second, 0);
  const size_t loadsBefore = network_->loads.size();
  network_->Hidden(kRewarded);  // closed early or not: the close is what pays
  // The close has been reported but no frame has run, so nothing may be paid yet.
  EXPECT_EQ(second, 0);
  scene_.Frame(kFrame);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // The next video loads at once.
  ASSERT_EQ(network_->loads.size(), loadsBefore + 1);
  EXPECT_EQ(network_->loads.back().unit, kRewarded);
  // Another second of frames would expose a second payment for the same close.
  RunUntil(Now() + 1);
  EXPECT_EQ(second, 1);
}

TEST_F(ShowAdsTest, NoVideoShownPaysNothing) {
  network_->Started();
  scene_.Frame(kFrame);
  int fired = 0;
  // Nothing ready.
  ads_->ShowAd(Reward(&fired));
  scene_.Frame(kFrame);
  EXPECT_TRUE(network_->shows.empty());
  // A video that fails to display is replaced at once and pays nothing either.
  network_->Loaded(kRewarded);
  // No frame is needed after the fill, because the fake marks the unit ready at once.
  ads_->ShowAd(Reward(&fired));
  scene_.Frame(kFrame);
  const size_t loadsBefore = network_->loads.size();
  network_->DisplayFailed(kRewarded);
  scene_.Frame(kFrame);
  ASSERT_EQ(network_->loads.size(), loadsBefore + 1);
  RunUntil(Now() + 2);
  EXPECT_EQ(fired, 0);
  // A display failure does not count as a failed load, which is why the replacement load came in
  // the next frame without a retry delay.
  EXPECT_EQ(ads_->retryRVAttempt, 0);
}

}  // namespace

namespace {

TEST_F(ShowAdsTest, EveryPaidImpressionGoesToAnalyticsWithItsSixParameters) {
  Bridge* bridge = scene_.CreateObject("Bridge")->AddComponent<Bridge>();
  // Lets the bridge start before any revenue is reported.
  scene_.Frame(kFrame);
  network_->Revenue({"Tinderloft Local", kRewarded, "REWARDED", 0.012});
  network_->Revenue({"Tinderloft Local", kBanner, "BANNER", 0.0006});
  scene_.Frame(kFrame);
  ASSERT_TRUE(bridge->analytics());
  std::ifstream in(Bridge::AnalyticsFile());
  std::vector<nlohmann::json> impressions;
  for (std::string line; std::getline(in, line);) {
    nlohmann::json record = nlohmann::json::parse(line);
    // The file holds one JSON record per line and may contain other events, so only the
    // impressions are kept.
    if (record.value("name", "") == "ad_impression") impressions.push_back(record);
  }
  ASSERT_EQ(impressions.size(), 2u);
  const nlohmann::json& first = impressions[0];
  ASSERT_TRUE(first.contains("parameters")) << first.dump();
  // The parameters are an array of name and value pairs, so the comparison also fixes their order
  // and number. The platform and the currency are not part of the reported impression; they are
  // added on the way to analytics.
  const nlohmann::json expected = nlohmann::json::parse(R"([
      ["ad_platform", "AppLovin"], ["ad_source", "Tinderloft Local"], ["ad_unit_name", "rewarded"],
      ["ad_format", "REWARDED"], ["value", 0.012], ["currency", "USD"]])");
  EXPECT_EQ(first["parameters"], expected) << first.dump();
}

}  // namespace
