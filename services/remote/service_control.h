#pragma once
// ServiceControl: connects the game at start to remote configuration (the interval between
// interstitials and the cross-promotion document) and to push messaging (a topic subscription
// and the registration token, which goes to attribution). Nothing else calls it; its results go
// to GlobalVariable and the cross-promotion manager. Whatever the clients hand over from their
// own threads goes through ExecuteOnMainThread.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/main_thread_queue.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"
#include "engine/services/push_messaging.h"
#include "engine/services/remote_config.h"

class ServiceControl : public eng::Component {
 public:
  ServiceControl();
  ~ServiceControl() override;

  /// The registered instance; when none is, the first one in the current scene, then kept.
  static ServiceControl* Instance();

  /// The outcome of the push client's dependency check; "other" until it has ended.
  std::atomic<eng::DependencyStatus> dependencyStatus{eng::DependencyStatus::UnavailableOther};
  /// The push topic the device subscribes to (a setting: the application's package id).
  std::string topic;
  /// Actions to run on the main thread at the next frame's drain; any thread may add.
  eng::MainThreadQueue ExecuteOnMainThread;

  /// The push client's two notification handlers; they run on the client's thread.
  virtual void OnMessageReceived(const eng::PushMessage& message);
  virtual void OnTokenReceived(const std::string& token);

  /// Registers the defaults and fetches remote configuration; called once, at start.
  void FetchData();
  /// Writes how a task ended; true only for one that completed. errors are the faulted task's
  /// inner errors, each with its prefix ("Error.InvalidTopic: ", or "" for a foreign error).
  static bool LogTaskCompletion(eng::TaskEnd end, const std::string& operation,
                                const std::vector<std::string>& errors = {});
  /// Reads "adduration" into GlobalVariable::timerad: a whole number of seconds; any other
  /// non-empty text keeps the interval, with one line.
  static void ApplyAdDuration(const std::string& text);

  /// The remote configuration client; null in runs without remote configuration.
  eng::RemoteConfigClient* remoteConfig() const { return remoteConfig_.get(); }
  /// The push client; null in runs without push messaging.
  eng::PushClient* push() const { return push_.get(); }

  /// The settings key the registration token is kept under between runs.
  static constexpr const char* kPushTokenKey = "PushRegistrationTokenKey";

  static void Reflect(eng::Fields<ServiceControl>& f);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnFetchEnded(eng::TaskEnd end);
  void ApplyFetchedValues();
  /// Runs on the push client's thread once its dependency check has ended.
  void SetUpMessaging(eng::PushClient& client, eng::DependencyStatus status);
  /// Queues the token for the attribution client and the settings store.
  void HandOnToken(const std::string& token);

  static inline ServiceControl* mInstance = nullptr;
  std::unique_ptr<eng::RemoteConfigClient> remoteConfig_;
  // After the queue: its thread hands actions to the queue until the client is gone.
  std::unique_ptr<eng::PushClient> push_;
};
