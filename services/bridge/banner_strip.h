#pragma once
// BannerStrip: the white strip the screens keep at the bottom, shown and hidden with the banner.
// The services sit below the screens, so the bridge and the ad scheduler reach the strip through
// this interface, which the screens' controller installs while it is the registered one.

#include "engine/core/check.h"

class BannerStrip {
 public:
  virtual ~BannerStrip() = default;

  virtual void ShowWhiteImage() = 0;
  virtual void HideWhiteImage() = 0;

  /// The installed strip; null while no screens are up.
  static BannerStrip* Installed() { return installed_; }
  /// Sets the strip (null takes it away).
  static void Install(BannerStrip* strip) {
    // One controller at a time: a second one is never registered.
    ENG_ASSERT(!strip || !installed_);
    installed_ = strip;
  }

 private:
  static inline BannerStrip* installed_ = nullptr;
};
