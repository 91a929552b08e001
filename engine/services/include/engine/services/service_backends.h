#pragma once
// Where the clients of the outside services come from. The game's service components never
// build a client themselves: each asks the backends installed here for the one it needs, once,
// when it starts, and holds it through its interface. Which clients a run has is the
// executable's choice: the desktop installs our local clients, the browser page those it can
// run, a test its fakes or the local ones.
//
// A maker left empty leaves its client missing, and the component goes on without it (no
// analytics, no fetch, no push, no ads, no downloads). Nothing installed (or null) is the
// offline set, every maker empty: a scene that a test builds writes nothing into a player's
// folder and reaches no network.
//
// Each def is what the asking component knows from its settings (a file, an address, how its
// ads behave); the local clients follow it, a fake may ignore it. Used on the main thread.

#include <functional>
#include <memory>

namespace eng {

class AdNetwork;
class AnalyticsService;
class HttpClient;
class PushClient;
class RemoteConfigClient;
struct AnalyticsRecorderDef;
struct HttpRemoteConfigDef;
struct LocalAdNetworkDef;
struct LocalPushClientDef;

/// The makers of one run's clients; each client made is owned by the component that asked.
struct ServiceBackends {
  /// Analytics and attribution, kept in def.file and sent to def.endpoint.
  std::function<std::unique_ptr<AnalyticsService>(const AnalyticsRecorderDef&)> analytics;
  /// Remote configuration, fetched from def.address.
  std::function<std::unique_ptr<RemoteConfigClient>(const HttpRemoteConfigDef&)> remoteConfig;
  /// Push messaging, on a thread of its own.
  std::function<std::unique_ptr<PushClient>(const LocalPushClientDef&)> push;
  /// The ad network, answering on a thread of its own; its ads go on the game's screen.
  std::function<std::unique_ptr<AdNetwork>(const LocalAdNetworkDef&)> adNetwork;
  /// The web client that downloads the files the game keeps (the promotion videos).
  std::function<std::unique_ptr<HttpClient>()> downloads;
};

class Services {
 public:
  /// Makes backends answer every later request for a client; null goes back to the offline
  /// set. Clients already made stay with their owners. Returns the backends now in place.
  static const ServiceBackends& Install(std::shared_ptr<const ServiceBackends> backends);
  /// The backends in place.
  static const ServiceBackends& Installed();
};

}  // namespace eng
