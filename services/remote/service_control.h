#pragma once
// ServiceControl: connects the game at start to remote configuration (the interval between
// interstitials and the cross-promotion document) and to push messaging (a topic subscription
// and the registration token, which goes to attribution). Nothing else calls it; its results go
// to GlobalVariable and the cross-promotion manager. Whatever the clients hand over from their
// own threads goes through ExecuteOnMainThread.

#include <memory>
#include <string>
#include <vector>

#include "engine/net/main_thread_queue.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"
#include "engine/services/remote_config.h"

class ServiceControl : public eng::Component {
 public:
  ServiceControl();
  ~ServiceControl() override;

  /// The registered instance; when none is, the first one in the current scene, then kept.
  static ServiceControl* Instance();

  /// Actions to run on the main thread at the next frame's drain; any thread may add.
  eng::MainThreadQueue ExecuteOnMainThread;

  /// Registers the defaults and fetches remote configuration; called once, at start.
  void FetchData();
  /// Writes how a task ended; true only for one that completed. errors are the faulted task's
  /// inner errors, each with its prefix ("Error.InvalidTopic: ", or "" for a foreign error).
  static bool LogTaskCompletion(eng::TaskEnd end, const std::string& operation,
                                const std::vector<std::string>& errors = {});
  /// Reads "adduration" into GlobalVariable::timerad: a whole number of seconds; any other
  /// non-empty text keeps the interval, with one line.
  static void ApplyAdDuration(const std::string& text);

  /// The remote configuration client; replaceable before Start (tests).
  eng::RemoteConfigClient* remoteConfig() const { return remoteConfig_.get(); }
  void UseRemoteConfig(std::unique_ptr<eng::RemoteConfigClient> client);

  static void Reflect(eng::Fields<ServiceControl>& f);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnFetchEnded(eng::TaskEnd end);
  void ApplyFetchedValues();

  static inline ServiceControl* mInstance = nullptr;
  std::unique_ptr<eng::RemoteConfigClient> remoteConfig_;
};
