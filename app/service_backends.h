#pragma once
// The outside services each way of running puts together: our local clients for the services
// the run reaches, installed with eng::Services before the scene loads (the desktop in GameApp,
// the page in web_main.cpp). The game's components only ask for them.

#include <memory>

#include "engine/services/service_backends.h"

namespace app {

/// Which outside services a run reaches.
struct ServiceChoice {
  bool analytics = true;     ///< analytics and attribution, kept in the data folder
  bool remoteConfig = true;  ///< remote configuration
  bool downloads = true;     ///< the promotion videos' downloads
  bool push = true;          ///< push messaging: a socket in the data folder, its own thread
  bool ads = true;           ///< the ad network, its ads on the game's screen
  /// The run may start threads; without, the ad network answers inside its once-a-frame Tick.
  bool threads = true;
};

/// The desktop's: every service. TL_SERVICES_OFFLINE=1 in the environment leaves remote
/// configuration alone, with no ads, downloads, push or analytics.
ServiceChoice DesktopServices();
/// The browser page's: its fetch carries analytics, remote configuration and the promotion
/// videos, and the ad network answers on the frame loop. Push messaging stays off: it listens
/// on a local socket on a thread of its own, and a page has neither.
ServiceChoice PageServices();

/// Our local clients of the services chosen (all of them unless told); the others are left
/// missing.
std::shared_ptr<const eng::ServiceBackends> LocalServices(const ServiceChoice& choice = {});

}  // namespace app
