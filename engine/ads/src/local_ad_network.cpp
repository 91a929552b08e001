/*
 * Runs an ad network inside the game as a queue of timed jobs ordered by the game's clock. Public
 * calls change state under one mutex and post notifications as jobs; Tick moves the clock forward,
 * and the due jobs run on the worker or, without one, inside Tick. A load becomes a job that draws
 * whether it fills and records the ad as ready, which Show then uses up. The presenter and the
 * callbacks are called with the mutex released, so both may call back into the network.
 */
#include "engine/ads/local_ad_network.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"

namespace eng {

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "INTER";
    case AdFormat::Rewarded:
      return "REWARDED";
    case AdFormat::Banner:
      return "BANNER";
  }
  return "INTER";
}

LocalAdNetwork::LocalAdNetwork(LocalAdNetworkDef def, AdPresenter& presenter, Threading threading)
    : def_(std::move(def)), presenter_(presenter), random_(def_.seed) {
  if (threading == Threading::OwnThread) worker_ = std::thread([this] { Work(); });
}

LocalAdNetwork::~LocalAdNetwork() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock so the worker cannot miss it between testing the flag and starting to
    // wait. A job already running is finished before join returns, so the network must not be
    // destroyed from a notification on its worker.
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  idle_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void LocalAdNetwork::SetCallbacks(AdCallbacks callbacks) {
  callbacks_ = std::move(callbacks);
}

void LocalAdNetwork::SetSdkKey(const std::string& key) {
  // The key only identifies the game to a remote service; this network serves it locally and
  // keeps it out of the log.
  if (key.empty()) Log::Info("ads: no SDK key is set");
}

void LocalAdNetwork::Initialize() {
  if (started_) return;
  started_ = true;
  Post(0, [this] {
    if (callbacks_.started) callbacks_.started();
  });
}

void LocalAdNetwork::Post(double delaySeconds, std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    // Due times count from the last Tick: with now_ at 10.0, a delay of 0.5 is due at 10.5. A
    // negative delay counts as 0.
    Job entry{now_ + std::max(0.0, delaySeconds), nextOrder_++, std::move(job)};
    // Keeps the queue sorted, so looking at its front is enough to know whether anything is due.
    // With a job due at 10.5 waiting, a new one due at 10.0 goes before it and another due at 10.5
    // after it.
    auto at = std::upper_bound(jobs_.begin(), jobs_.end(), entry, [](const Job& a, const Job& b) {
      return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    jobs_.insert(at, std::move(entry));
  }
  wake_.notify_all();
}

void LocalAdNetwork::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (jobs_.empty() || jobs_.front().due > now_) {
      // Wakes a Tick that waits for the due jobs to finish.
      idle_.notify_all();
      wake_.wait(lock);
      continue;
    }
    RunFront(lock);
  }
}

void LocalAdNetwork::RunFront(std::unique_lock<std::mutex>& lock) {
  Job job = std::move(jobs_.front());
  jobs_.pop_front();
  // The job has left the queue but is not finished; this count keeps it visible to Tick and
  // pendingNotifications.
  ++running_;
  // Notifications run without the lock: receivers may call back into the network.
  lock.unlock();
  job.run();
  lock.lock();
  --running_;
}

void LocalAdNetwork::RunDue() {
  std::unique_lock<std::mutex> lock(mutex_);
  // A notification may post more (a load asked again from a failed one's receiver): those due
  // by now are made in this same Tick, as the worker would make them.
  while (!stopping_ && !jobs_.empty() && jobs_.front().due <= now_) RunFront(lock);
}

void LocalAdNetwork::Tick(double gameSeconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The clock never runs backwards: Tick(3) after Tick(5) leaves it at 5.
  now_ = std::max(now_, gameSeconds);
  if (!worker_.joinable()) {
    lock.unlock();
    RunDue();
    return;
  }
  wake_.notify_all();
  // An empty queue is not enough, since a running job may still post another that is due now. A
  // notification on the worker must not call Tick, which would wait for that same notification to
  // end.
  idle_.wait(lock, [this] {
    return stopping_ || (running_ == 0 && (jobs_.empty() || jobs_.front().due > now_));
  });
}

size_t LocalAdNetwork::pendingNotifications() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return jobs_.size() + static_cast<size_t>(running_);
}

void LocalAdNetwork::Load(AdFormat format, const std::string& unit) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    formats_[unit] = format;
  }
  Post(def_.loadDelaySeconds, [this, format, unit] { FinishLoad(format, unit); });
}

void LocalAdNetwork::FinishLoad(AdFormat format, const std::string& unit) {
  bool filled = false;
  bool bannerShowing = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The draw lies in [0, 1), so a rate of 1 fills every load and 0 none. Draws are made as loads
    // finish, so their order decides which load gets which draw.
    filled = std::uniform_real_distribution<double>(0, 1)(random_) < def_.fillRate;
    // Recorded before loaded is called, so its receiver can show the ad at once. Two fills of one
    // unit still leave a single ad.
    if (filled && format != AdFormat::Banner) ready_.insert(unit);
    if (filled && format == AdFormat::Banner) bannersLoaded_.insert(unit);
    bannerShowing = format == AdFormat::Banner && filled;
  }
  if (!filled) {
    if (callbacks_.loadFailed) callbacks_.loadFailed(unit, def_.failureReason);
    return;
  }
  if (callbacks_.loaded) callbacks_.loaded(unit);
  // A banner is paid per fill, as it goes up.
  if (bannerShowing && callbacks_.revenuePaid) {
    callbacks_.revenuePaid({def_.networkName, unit, AdFormatName(format), RevenueOf(format)});
  }
}

bool LocalAdNetwork::IsReady(const std::string& unit) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return ready_.count(unit) > 0;
}

double LocalAdNetwork::RevenueOf(AdFormat format) const {
  switch (format) {
    case AdFormat::Interstitial:
      return def_.interstitialRevenue;
    case AdFormat::Rewarded:
      return def_.rewardedRevenue;
    case AdFormat::Banner:
      return def_.bannerRevenue;
  }
  return 0;
}

void LocalAdNetwork::Show(const std::string& unit, const std::string& placement,
                          const std::string& customData) {
  // The local network has one advertiser: placements and custom data change nothing.
  (void)placement;
  (void)customData;
  bool ready = false;
  AdFormat format = AdFormat::Interstitial;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Showing uses up the ad, even if the presenter then refuses it; the unit needs another fill
    // before the next Show.
    ready = ready_.erase(unit) > 0;
    format = formats_[unit];
  }
  if (!ready) {
    Post(0, [this, unit] {
      if (callbacks_.displayFailed) callbacks_.displayFailed(unit, "no ad is loaded");
    });
    return;
  }
  std::weak_ptr<int> alive = alive_;
  const bool shown =
      presenter_.Present({format, unit, def_.videoFile, def_.networkName}, [this, alive, unit] {
        // Tested before anything of the network is touched, because Post would lock its mutex.
        if (alive.expired()) return;
        Post(0, [this, unit] {
          if (callbacks_.hidden) callbacks_.hidden(unit);
        });
      });
  if (!shown) {
    Post(0, [this, unit] {
      if (callbacks_.displayFailed) callbacks_.displayFailed(unit, "no screen to show the ad on");
    });
    return;
  }
  const AdImpression impression{def_.networkName, unit, AdFormatName(format), RevenueOf(format)};
  Post(0, [this, impression] {
    if (callbacks_.revenuePaid) callbacks_.revenuePaid(impression);
  });
}

void LocalAdNetwork::CreateBanner(const std::string& unit, BannerPosition position) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Reuses an existing entry, so a background colour set before the banner was created is kept.
    BannerLook& look = banners_[unit];
    look.unit = unit;
    look.position = position;
    look.caption = def_.networkName;
  }
  Load(AdFormat::Banner, unit);
}

void LocalAdNetwork::SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                             const std::string& value) {
  // The local banner always spans the screen's width, which is what an adaptive one asks for.
  (void)unit;
  (void)key;
  (void)value;
}

void LocalAdNetwork::SetBannerBackgroundColor(const std::string& unit, Color color) {
  std::lock_guard<std::mutex> lock(mutex_);
  banners_[unit].background = color;
}

void LocalAdNetwork::ShowBanner(const std::string& unit) {
  BannerLook look;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = banners_.find(unit);
    // A request before the first fill is dropped, not remembered; the caller has to ask again once
    // the banner has loaded.
    if (it == banners_.end() || bannersLoaded_.count(unit) == 0) return;
    look = it->second;
  }
  presenter_.ShowBanner(look);
}

void LocalAdNetwork::HideBanner(const std::string& unit) {
  presenter_.HideBanner(unit);
}

}  // namespace eng
