/*
 * Decides which outside services a run reaches and packs a factory for each into one
 * ServiceBackends object. DesktopServices or PageServices fills a ServiceChoice, and LocalServices
 * turns each enabled service flag into a lambda. No client is built here: construction waits until
 * a factory is called.
 */
#include "app/service_backends.h"

#include <cstdlib>
#include <string>

#include "engine/ads/ad_screen.h"
#include "engine/ads/local_ad_network.h"
#include "engine/net/http_client.h"
#include "engine/services/analytics_recorder.h"
#include "engine/services/push_messaging.h"
#include "engine/services/remote_config.h"

namespace app {

ServiceChoice DesktopServices() {
  const char* offline = std::getenv("TL_SERVICES_OFFLINE");
  // Only the exact text 1 takes a run offline; unset, 0 or true all leave every service on.
  if (!offline || std::string(offline) != "1") return {};
  ServiceChoice choice;
  // remoteConfig and threads keep their default of true.
  choice.analytics = choice.downloads = choice.push = choice.ads = false;
  return choice;
}

ServiceChoice PageServices() {
  ServiceChoice choice;
  choice.push = false;
  choice.threads = false;
  return choice;
}

std::shared_ptr<const eng::ServiceBackends> LocalServices(const ServiceChoice& choice) {
  auto backends = std::make_shared<eng::ServiceBackends>();
  if (choice.analytics) {
    backends->analytics = [](const eng::AnalyticsRecorderDef& def) {
      return std::make_unique<eng::AnalyticsRecorder>(def);
    };
  }
  if (choice.remoteConfig) {
    backends->remoteConfig = [](const eng::HttpRemoteConfigDef& def) {
      return std::make_unique<eng::HttpRemoteConfig>(def);
    };
  }
  if (choice.downloads) {
    backends->downloads = [] { return std::make_unique<eng::HttpClient>(); };
  }
  if (choice.push) {
    backends->push = [](const eng::LocalPushClientDef& def) {
      return std::make_unique<eng::LocalPushClient>(def);
    };
  }
  if (choice.ads) {
    const auto threading = choice.threads ? eng::LocalAdNetwork::Threading::OwnThread
                                          : eng::LocalAdNetwork::Threading::InTick;
    // threading is captured by value because the factory outlives this call. The page's choice,
    // with threads false but ads still true, gets InTick.
    backends->adNetwork = [threading](const eng::LocalAdNetworkDef& def) {
      // The presenter keeps nothing of its own: one serves every network of the process.
      static eng::ScreenAdPresenter presenter;
      return std::make_unique<eng::LocalAdNetwork>(def, presenter, threading);
    };
  }
  return backends;
}

}  // namespace app
