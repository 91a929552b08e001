#pragma once
// LocalAdNetwork: an ad network of our own that really runs on this machine. Loads take a set
// time and fill at a set rate (otherwise they fail with a set reason), both from its settings,
// so a test or a player can choose how the network behaves. Shown ads go to an AdPresenter,
// which puts them on the game's screen. Every notification comes from the network's own worker
// thread, in the order the network made them; a run without threads (the browser page) makes
// them inside Tick instead, on the caller's thread, in the same order.
//
// Its time is the game's clock, handed over by Tick once a frame: a load asked at game time t
// answers in the first Tick at t + loadDelaySeconds or later, and Tick returns only once every
// notification due by then is made. So a run with the same frames hears the same
// notifications in the same frames, whatever the machine's speed, with a worker or without.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "engine/ads/ad_network.h"
#include "engine/ads/ad_presenter.h"

namespace eng {

struct LocalAdNetworkDef {
  /// Share of loads that fill, 0..1; the others fail with failureReason.
  double fillRate = 1;
  /// Game seconds from a load to its loaded or failed notification.
  double loadDelaySeconds = 0.5;
  /// What a load that does not fill reports.
  std::string failureReason = "No fill";
  /// Seed of the fill draws, so a run with the same settings fills the same loads.
  uint32_t seed = 1;
  /// The video the full-screen ads play.
  std::string videoFile;
  /// Revenue of one impression, in US dollars, per format.
  double interstitialRevenue = 0.004;
  double rewardedRevenue = 0.012;
  double bannerRevenue = 0.0006;
  /// The name the network reports in its impressions.
  std::string networkName = "Tinderloft Local";
};

class LocalAdNetwork final : public AdNetwork {
 public:
  /// Where the notifications are made.
  enum class Threading {
    OwnThread,  ///< on the network's worker thread
    InTick,     ///< inside Tick, on the thread that calls it: no thread is started
  };

  /// presenter shows the ads; it must outlive the network.
  LocalAdNetwork(LocalAdNetworkDef def, AdPresenter& presenter,
                 Threading threading = Threading::OwnThread);
  /// Joins the worker; notifications not yet made are dropped.
  ~LocalAdNetwork() override;
  LocalAdNetwork(const LocalAdNetwork&) = delete;
  LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

  void SetCallbacks(AdCallbacks callbacks) override;
  void SetSdkKey(const std::string& key) override;
  void Initialize() override;
  void Load(AdFormat format, const std::string& unit) override;
  bool IsReady(const std::string& unit) const override;
  void Show(const std::string& unit, const std::string& placement,
            const std::string& customData) override;
  void CreateBanner(const std::string& unit, BannerPosition position) override;
  void SetBannerExtraParameter(const std::string& unit, const std::string& key,
                               const std::string& value) override;
  void SetBannerBackgroundColor(const std::string& unit, Color color) override;
  void ShowBanner(const std::string& unit) override;
  void HideBanner(const std::string& unit) override;

  /// Sets the network's clock to gameSeconds and returns once every notification due by then
  /// is made: by the worker, or here without one.
  void Tick(double gameSeconds) override;
  /// Notifications not made yet.
  size_t pendingNotifications() const;

 private:
  struct Job {
    double due = 0;  // game seconds
    uint64_t order = 0;
    std::function<void()> run;
  };

  /// Runs job on the worker after delay seconds; jobs due together keep their order.
  void Post(double delaySeconds, std::function<void()> job);
  void Work();
  /// Without a worker: makes the notifications due, in order, on this thread.
  void RunDue();
  /// Takes the first job and runs it with the lock let go; the lock is held again after.
  void RunFront(std::unique_lock<std::mutex>& lock);
  /// The load of unit ends after the load delay: filled or failed.
  void FinishLoad(AdFormat format, const std::string& unit);
  double RevenueOf(AdFormat format) const;

  LocalAdNetworkDef def_;
  AdPresenter& presenter_;
  AdCallbacks callbacks_;  // set before Initialize, read by the worker only afterwards
  bool started_ = false;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  double now_ = 0;  // the game's clock at the last Tick
  std::deque<Job> jobs_;
  uint64_t nextOrder_ = 0;
  bool stopping_ = false;
  int running_ = 0;
  std::set<std::string> ready_;                // units with a loaded ad waiting
  std::map<std::string, AdFormat> formats_;    // the format each unit was loaded as
  std::map<std::string, BannerLook> banners_;  // created banners
  std::set<std::string> bannersLoaded_;
  std::mt19937 random_;
  // The presenter's close actions hold it weakly: a close after the network is gone is dropped.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::thread worker_;  // last: starts once everything above exists; none InTick
};

}  // namespace eng
