/*
 * Drives the local ad network with a fake presenter in place of the screen and a journal that
 * writes its callbacks down as text lines. A test loads a unit, calls Tick so that due
 * notifications are made, and compares the lines. Showing an ad hands the presenter a close
 * action, which the test calls in the player's place. Callbacks may come from the network's own
 * thread, so the journal guards its lists with a mutex and notes the thread of each call. The
 * tests read the journal right after Tick, so they depend on Tick returning only once the due
 * notifications are done.
 */
#include "engine/ads/local_ad_network.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {
namespace {

// Keeps what it is asked to show; the test closes the ad by calling the stored action.
class FakePresenter final : public AdPresenter {
 public:
  // Records the ad and keeps its close action even when canShow is false; only the return value
  // tells the network that nothing was shown.
  bool Present(const AdPresentation& ad, std::function<void()> closed) override {
    shown.push_back(ad);
    close = std::move(closed);
    return canShow;
  }
  void ShowBanner(const BannerLook& banner) override { banners.push_back(banner); }
  void HideBanner(const std::string& unit) override { hidden.push_back(unit); }

  bool canShow = true;
  std::vector<AdPresentation> shown;
  std::vector<BannerLook> banners;
  std::vector<std::string> hidden;
  // Belongs to the latest Present call and is empty before the first one, so a test must show an
  // ad before calling it.
  std::function<void()> close;
};

// Every notification as one line, with the thread it came on.
class Journal {
 public:
  // The callbacks hold a pointer to this journal, so it has to outlive the network. The tests
  // declare the journal first, which means it is destroyed last.
  AdCallbacks Callbacks() {
    AdCallbacks c;
    c.started = [this] { Note("started"); };
    c.loaded = [this](const std::string& unit) { Note("loaded " + unit); };
    c.loadFailed = [this](const std::string& unit, const std::string& why) {
      Note("load failed " + unit + ": " + why);
    };
    c.displayFailed = [this](const std::string& unit, const std::string& why) {
      Note("display failed " + unit + ": " + why);
    };
    c.hidden = [this](const std::string& unit) { Note("hidden " + unit); };
    c.revenuePaid = [this](const AdImpression& i) {
      // std::to_string prints six decimals, which is why a revenue of 0.012 is expected as
      // "0.012000".
      Note("revenue " + i.adUnitId + " " + i.adFormat + " " + i.networkName + " " +
           std::to_string(i.revenue));
    };
    return c;
  }
  /// The lines so far.
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  /// The lines once the network has made every notification due now.
  std::vector<std::string> After(LocalAdNetwork& network) {
    network.Tick(0);
    return Lines();
  }
  // An empty journal passes this check, whereas AllOnThread demands at least one recorded call.
  bool AllOffThread(std::thread::id main) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto id : threads_) {
      if (id == main) return false;
    }
    return true;
  }
  bool AllOnThread(std::thread::id main) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto id : threads_) {
      if (id != main) return false;
    }
    return !threads_.empty();
  }

 private:
  void Note(std::string line) {
    // One lock covers both lists, so entries with the same index always describe the same call.
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(std::move(line));
    threads_.push_back(std::this_thread::get_id());
  }
  std::mutex mutex_;
  std::vector<std::string> lines_;
  std::vector<std::thread::id> threads_;
};

using Lines = std::vector<std::string>;

LocalAdNetworkDef Settings(double fillRate) {
  LocalAdNetworkDef def;
  def.fillRate = fillRate;
  // With no delay a load is due at once, so a Tick at time 0 is enough to get its answer.
  def.loadDelaySeconds = 0;
  def.failureReason = "Nothing to fill";
  def.videoFile = "content/video/ad.mp4";
  return def;
}

TEST(LocalAdNetwork, AFilledAdShowsOnceAndReportsItsRevenueAndItsCloseFromItsOwnThread) {
  FakePresenter presenter;
  Journal journal;
  LocalAdNetwork network(Settings(1), presenter);
  network.SetCallbacks(journal.Callbacks());
  network.Initialize();
  network.Load(AdFormat::Rewarded, "rv");
  EXPECT_EQ(journal.After(network), (Lines{"started", "loaded rv"}));
  EXPECT_TRUE(network.IsReady("rv"));

  network.Show("rv", "", "");
  ASSERT_EQ(presenter.shown.size(), 1u);
  EXPECT_EQ(presenter.shown[0].format, AdFormat::Rewarded);
  EXPECT_EQ(presenter.shown[0].videoFile, "content/video/ad.mp4");
  // The ad is used up by Show itself, before any further Tick, while the revenue line follows with
  // the next Tick.
  EXPECT_FALSE(network.IsReady("rv"));
  EXPECT_EQ(journal.After(network).back(), "revenue rv REWARDED Tinderloft Local 0.012000");

  presenter.close();
  EXPECT_EQ(journal.After(network).back(), "hidden rv");
  // Shown once: a second show finds nothing loaded.
  network.Show("rv", "", "");
  EXPECT_EQ(journal.After(network).back(), "display failed rv: no ad is loaded");
  EXPECT_EQ(presenter.shown.size(), 1u);
  // The network was built without a threading argument, so this also fixes the default:
  // notifications come from a thread of its own.
  EXPECT_TRUE(journal.AllOffThread(std::this_thread::get_id()));
}

TEST(LocalAdNetwork, TheFillRateAndTheFailureReasonComeFromTheSettings) {
  struct Case {
    double fillRate;
    int expectedFills;
  };
  // An expected count of -1 means the number is not fixed: a rate of 0.5 must give at least one
  // fill and at least one failure in 20 loads.
  for (const Case& c : {Case{0, 0}, Case{1, 20}, Case{0.5, -1}}) {
    SCOPED_TRACE(c.fillRate);
    FakePresenter presenter;
    Journal journal;
    LocalAdNetwork network(Settings(c.fillRate), presenter);
    network.SetCallbacks(journal.Callbacks());
    // All loads are for one unit and are made before any Tick, yet each gets its own answer: at
    // rate 1 the count must be 20, not 1.
    for (int i = 0; i < 20; ++i) network.Load(AdFormat::Interstitial, "inter");
    int fills = 0;
    for (const std::string& line : journal.After(network)) {
      if (line == "loaded inter") {
        ++fills;
      } else {
        EXPECT_EQ(line, "load failed inter: Nothing to fill");
      }
    }
    if (c.expectedFills >= 0) {
      EXPECT_EQ(fills, c.expectedFills);
    } else {
      EXPECT_GT(fills, 0);
      EXPECT_LT(fills, 20);
    }
  }
}

TEST(LocalAdNetwork, ALoadTakesTheSetDelayOnTheGamesClock) {
  FakePresenter presenter;
  Journal journal;
  LocalAdNetworkDef def = Settings(1);
  def.loadDelaySeconds = 0.2;
  LocalAdNetwork network(def, presenter);
  network.SetCallbacks(journal.Callbacks());
  // Sets the clock to 1 before the load, so the delay of 0.2 runs out at 1.2. The tick at 1.1 must
  // leave the notification pending, and a tick at the due time itself is enough to deliver it.
  network.Tick(1);
  network.Load(AdFormat::Interstitial, "inter");
  network.Tick(1.1);
  EXPECT_FALSE(network.IsReady("inter"));
  EXPECT_EQ(network.pendingNotifications(), 1u);
  network.Tick(1.2);
  EXPECT_TRUE(network.IsReady("inter"));
  EXPECT_EQ(journal.Lines(), (Lines{"loaded inter"}));
}

TEST(LocalAdNetwork, AnAdTheScreenCannotShowFailsToDisplayAndPaysNothing) {
  FakePresenter presenter;
  presenter.canShow = false;
  Journal journal;
  LocalAdNetwork network(Settings(1), presenter);
  network.SetCallbacks(journal.Callbacks());
  network.Load(AdFormat::Interstitial, "inter");
  journal.After(network);
  network.Show("inter", "", "");
  // Compares the whole journal rather than its last line, so a stray revenue line would fail the
  // test.
  EXPECT_EQ(journal.After(network),
            (Lines{"loaded inter", "display failed inter: no screen to show the ad on"}));
}

TEST(LocalAdNetwork, TheBannerShowsOnlyOnceLoadedWithItsColourAndIsPaidPerFill) {
  FakePresenter presenter;
  Journal journal;
  LocalAdNetwork network(Settings(1), presenter);
  network.SetCallbacks(journal.Callbacks());
  // This early call is dropped, not remembered: the banner list is still empty after the unit has
  // been created and filled.
  network.ShowBanner("banner");  // not created yet
  network.CreateBanner("banner", BannerPosition::BottomCenter);
  network.SetBannerBackgroundColor("banner", {1, 1, 1, 1});
  // Creating the banner is enough to start its load, and the revenue is reported with the fill,
  // before the banner has been shown.
  EXPECT_EQ(journal.After(network),
            (Lines{"loaded banner", "revenue banner BANNER Tinderloft Local 0.000600"}));
  EXPECT_TRUE(presenter.banners.empty());
  network.ShowBanner("banner");
  ASSERT_EQ(presenter.banners.size(), 1u);
  EXPECT_EQ(presenter.banners[0].position, BannerPosition::BottomCenter);
  EXPECT_EQ(presenter.banners[0].background.a, 1);
  network.HideBanner("banner");
  EXPECT_EQ(presenter.hidden, (Lines{"banner"}));
}

// A page has no threads: there the network makes its notifications inside Tick. What it says,
// and on which Tick, is the same as with its worker; only the thread differs.
TEST(LocalAdNetwork, WithoutAThreadTheSameNotificationsComeInsideTickOnTheCallersThread) {
  struct Run {
    std::vector<Lines> perTick;  // the lines each Tick added
    bool onCaller = false;
    bool offCaller = false;
  };
  // Plays one fixed script under the given threading and returns what each Tick added, so the two
  // ways of running can be compared step by step.
  auto play = [](LocalAdNetwork::Threading threading) {
    FakePresenter presenter;
    Journal journal;
    LocalAdNetworkDef def = Settings(1);
    def.loadDelaySeconds = 0.5;
    LocalAdNetwork network(def, presenter, threading);
    AdCallbacks callbacks = journal.Callbacks();
    // As the game does, the receiver of a close asks for the next ad on its own thread after
    // the Tick, and that load answers after its own delay.
    std::vector<std::string> reload;
    // The journal's own callback is copied into the lambda before callbacks.hidden is replaced, so
    // the close is still written down. The unit is only queued here; the load is requested by tick
    // below, on the calling thread.
    callbacks.hidden = [&reload, hidden = callbacks.hidden](const std::string& unit) {
      hidden(unit);
      reload.push_back(unit);
    };
    network.SetCallbacks(callbacks);
    Run run;
    size_t seen = 0;
    auto tick = [&](double seconds) {
      network.Tick(seconds);
      const Lines lines = journal.Lines();
      // Takes only the lines past those already seen, so a Tick that made no notification adds an
      // empty entry instead of being skipped.
      run.perTick.emplace_back(lines.begin() + static_cast<long>(seen), lines.end());
      seen = lines.size();
      for (const std::string& unit : reload) network.Load(AdFormat::Rewarded, unit);
      reload.clear();
    };
    // With a delay of 0.5, the load made at time 0 is silent at 0.4 and arrives at 0.5. The close
    // made after the tick at 0.6 is reported at 0.7, and the reload requested then is due at 0.7 +
    // 0.5 = 1.2, so the tick at 1.1 stays empty.
    network.Initialize();
    network.Load(AdFormat::Rewarded, "rv");
    tick(0);
    tick(0.4);
    tick(0.5);
    network.Show("rv", "", "");
    tick(0.6);
    presenter.close();
    tick(0.7);
    tick(1.1);
    tick(1.2);
    run.onCaller = journal.AllOnThread(std::this_thread::get_id());
    run.offCaller = journal.AllOffThread(std::this_thread::get_id());
    return run;
  };
  const std::vector<Lines> expected = {
      {"started"},   {}, {"loaded rv"}, {"revenue rv REWARDED Tinderloft Local 0.012000"},
      {"hidden rv"}, {}, {"loaded rv"},
  };
  const Run threaded = play(LocalAdNetwork::Threading::OwnThread);
  EXPECT_EQ(threaded.perTick, expected);
  EXPECT_TRUE(threaded.offCaller);
  const Run stepped = play(LocalAdNetwork::Threading::InTick);
  EXPECT_EQ(stepped.perTick, expected);
  EXPECT_TRUE(stepped.onCaller);
}

TEST(LocalAdNetwork, ACloseAfterTheNetworkIsGoneIsDropped) {
  FakePresenter presenter;
  Journal journal;
  {
    // The inner scope destroys the network while the presenter still holds the close action, as
    // when a player closes an ad after the network has shut down.
    LocalAdNetwork network(Settings(1), presenter);
    network.SetCallbacks(journal.Callbacks());
    network.Load(AdFormat::Interstitial, "inter");
    journal.After(network);
    network.Show("inter", "", "");
    journal.After(network);
  }
  presenter.close();
  // The two lines are the load and the revenue; a late close must neither add a "hidden" line nor
  // touch the destroyed network.
  EXPECT_EQ(journal.Lines().size(), 2u);
}

}  // namespace
}  // namespace eng
