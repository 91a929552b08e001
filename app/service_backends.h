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
  bool ads = true;           ///< the ad network: its own thread, its ads on the game's screen
};

/// The desktop's: every service. TL_SERVICES_OFFLINE=1 in the environment leaves remote
/// configuration alone, with no ads, downloads, push or analytics (a frame of such a run is
/// compared with the page's).
ServiceChoice DesktopServices();
/// The browser page's: its fetch carries analytics, remote configuration and the promotion
/// videos; push messaging and the ad network run threads of their own, which the page has not.
ServiceChoice PageServices();

/// Our local clients of the services chosen (all of them unless told); the others are left
/// missing.
std::shared_ptr<const eng::ServiceBackends> LocalServices(const ServiceChoice& choice = {});

}  // namespace app
