#pragma once
// The local ad network's ads on the game's own screen. A full-screen ad covers everything
// (over every popup): its video, played silent, the advertiser's line, a countdown and, once the
// video has run, a close button; the banner is a strip along the bottom (or top) of the screen.
// Both are objects of the scene being run, built in code, named so that scenario scripts can
// press the close button by path.

#include <functional>
#include <string>

#include "engine/ads/ad_presenter.h"
#include "engine/scene/component.h"

namespace eng {

class Text;
class VideoPlayer;

/// Root objects and the close button's path.
inline constexpr const char* kAdScreenName = "Ad Screen";
inline constexpr const char* kAdScreenCloseButton = "Ad Screen/Close";
inline constexpr const char* kAdBannerName = "Ad Banner";

/// Height of the banner strip in canvas units of the 1080 by 1920 reference.
inline constexpr float kAdBannerHeight = 150;

/// The banner's height in pixels on a screen of width by height pixels, known before it is up so
/// that a game can keep the room free: kAdBannerHeight scaled by the screen's width over 1080
/// or its height over 1920, whichever is smaller (the width on phones taller than 9:16).
float AdBannerPixelHeight(float screenWidth, float screenHeight);

/// Runs one full-screen ad: counts the video down and offers the close once it has run.
class AdScreen : public Component {
 public:
  /// How long an ad whose video cannot play stays before it may close, in seconds.
  static constexpr float kWithoutVideoSeconds = 3;

  /// Seconds the ad has been up, on the game clock.
  float elapsed() const { return elapsed_; }
  /// The close button is up.
  bool closable() const { return closable_; }
  /// Takes the ad off the screen and reports the close (once).
  void Close();

 protected:
  void Update() override;

 private:
  friend class ScreenAdPresenter;
  float Duration() const;
  /// The countdown for the time elapsed, or the close button once the video has run.
  void Refresh();

  AdFormat format_ = AdFormat::Interstitial;
  std::function<void()> closed_;
  VideoPlayer* video_ = nullptr;
  Text* countdown_ = nullptr;
  GameObject* closeButton_ = nullptr;
  float elapsed_ = 0;
  bool closable_ = false;
  bool reported_ = false;
};

class ScreenAdPresenter final : public AdPresenter {
 public:
  bool Present(const AdPresentation& ad, std::function<void()> closed) override;
  void ShowBanner(const BannerLook& banner) override;
  void HideBanner(const std::string& unit) override;
};

}  // namespace eng
