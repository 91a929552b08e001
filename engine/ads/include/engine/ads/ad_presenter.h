#pragma once
// AdPresenter: puts an ad network's ads on the game's screen. The local ad network hands each
// shown ad and its banner to one; ScreenAdPresenter (ad_screen.h) draws them in the scene being
// run. Called on the main thread only.

#include <functional>
#include <string>

#include "engine/ads/ad_network.h"
#include "engine/core/math.h"

namespace eng {

struct AdPresentation {
  AdFormat format = AdFormat::Interstitial;  ///< interstitial or rewarded
  std::string unit;                          ///< the ad unit shown
  std::string videoFile;                     ///< the ad's video, played silent
  std::string caption;                       ///< the advertiser's line under the video
};

struct BannerLook {
  std::string unit;  ///< the banner's unit
  BannerPosition position = BannerPosition::BottomCenter;
  Color background = Color::White();  ///< the strip behind the banner's art
  std::string caption;                ///< the advertiser's line
};

class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  /// Covers the screen with the ad; closed runs once the player has closed it. False when it
  /// cannot be shown (no scene), and closed never runs.
  virtual bool Present(const AdPresentation& ad, std::function<void()> closed) = 0;
  virtual void ShowBanner(const BannerLook& banner) = 0;
  virtual void HideBanner(const std::string& unit) = 0;
};

}  // namespace eng
