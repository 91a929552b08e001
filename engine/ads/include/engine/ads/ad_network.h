#pragma once
// AdNetwork: what the game asks of an ad mediation service. One interstitial, rewarded or
// banner unit per identifier: load, ask whether one is ready, show; the banner is created at a
// place of the screen and shown or hidden. The network answers through AdCallbacks, which it
// may call on a thread of its own (the local one does, except in the browser page): receivers
// hand what they need to their main thread.
//
// The calls themselves (Load, Show, the banner's) are made on the main thread, the one that
// draws: showing an ad puts it on the game's screen.

#include <functional>
#include <string>

#include "engine/core/math.h"

namespace eng {

enum class AdFormat { Interstitial, Rewarded, Banner };

/// The format's name as the network reports it: "INTER", "REWARDED", "BANNER".
const char* AdFormatName(AdFormat format);

/// One paid impression.
struct AdImpression {
  std::string networkName;  ///< the network that filled the ad
  std::string adUnitId;     ///< the unit the impression belongs to
  std::string adFormat;     ///< AdFormatName of the unit
  double revenue = 0;       ///< in US dollars
};

/// The notifications; any may be empty. All but none are called on the network's thread.
struct AdCallbacks {
  std::function<void()> started;
  std::function<void(const std::string& unit)> loaded;
  std::function<void(const std::string& unit, const std::string& reason)> loadFailed;
  std::function<void(const std::string& unit, const std::string& reason)> displayFailed;
  /// The ad was closed and is off the screen.
  std::function<void(const std::string& unit)> hidden;
  std::function<void(const AdImpression& impression)> revenuePaid;
};

enum class BannerPosition { BottomCenter, TopCenter };

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  /// Where the notifications go; set before Initialize.
  virtual void SetCallbacks(AdCallbacks callbacks) = 0;
  /// The account key the network was issued for this game.
  virtual void SetSdkKey(const std::string& key) = 0;
  /// Starts the network; callbacks.started follows.
  virtual void Initialize() = 0;

  /// Loads an ad of format for unit; loaded or loadFailed follows.
  virtual void Load(AdFormat format, const std::string& unit) = 0;
  /// A loaded ad of unit waits to be shown.
  virtual bool IsReady(const std::string& unit) const = 0;
  /// Shows the loaded ad of unit (placement and custom data may be empty); revenuePaid and,
  /// once the player closed it, hidden follow; displayFailed when none was ready.
  virtual void Show(const std::string& unit, const std::string& placement,
                    const std::string& customData) = 0;

  /// Creates the banner of unit at position and starts loading it; loaded follows each fill.
  virtual void CreateBanner(const std::string& unit, BannerPosition position) = 0;
  virtual void SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                       const std::string& value) = 0;
  virtual void SetBannerBackgroundColor(const std::string& unit, Color color) = 0;
  virtual void ShowBanner(const std::string& unit) = 0;
  virtual void HideBanner(const std::string& unit) = 0;

  /// The game's clock, in seconds, handed over once a frame before the game takes the
  /// network's notifications. A network whose timings run on the game's clock makes every
  /// notification due by then before it returns; others ignore it.
  virtual void Tick(double gameSeconds) { (void)gameSeconds; }
};

}  // namespace eng
