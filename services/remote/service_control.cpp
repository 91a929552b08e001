/*
 * Fetches remote settings and runs push messaging, each through a client that Awake builds only
 * when its backend is installed; a missing one leaves that half idle. Start launches the fetch and
 * the push check, and Update then advances the settings client and drains ExecuteOnMainThread.
 * Push reports arrive on the client's thread and cross to the main thread through that queue.
 * Fetched values are applied from the queue too, and end in GlobalVariable::timerad and the
 * cross-promotion manager. OnDestroy takes the push client down before the component goes.
 */
#include "services/remote/service_control.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/core/replay_timing.h"
#include "engine/io/folders.h"
#include "engine/io/prefs.h"
#include "engine/scene/scene.h"
#include "engine/services/service_backends.h"
#include "services/ads/global_variable.h"
#include "services/bridge/bridge.h"
#include "services/bridge/cross_promotion.h"
#include "services/settings/service_settings.h"

namespace {

// Uses localtime_r, which fills the caller's own struct instead of a buffer shared between
// threads. With a four-digit year the text is 19 characters, well within the 64.
std::string LocalDateTime(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&t, &local);
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace

ServiceControl::ServiceControl() = default;
ServiceControl::~ServiceControl() = default;

// Searches the current scene only while nothing is registered, so a caller that runs before Awake
// still gets the component. A search that finds nothing is not remembered: the result is null and
// the next call looks again.
ServiceControl* ServiceControl::Instance() {
  if (!mInstance) {
    if (eng::Scene* scene = eng::Scene::Current()) {
      auto found = scene->FindObjectsOfType<ServiceControl>();
      if (!found.empty()) mInstance = found.front();
    }
  }
  return mInstance;
}

void ServiceControl::Reflect(eng::Fields<ServiceControl>&) {}

void ServiceControl::Awake() {
  // Instance() may have registered this very component before its Awake ran, hence the comparison
  // with this. A duplicate leaves here with both clients null.
  if (mInstance && mInstance != this) {
    scene().Destroy(gameObject());
    return;
  }
  mInstance = this;
  const ServiceSettings& settings = CurrentServiceSettings();
  const eng::ServiceBackends& backends = eng::Services::Installed();
  if (backends.remoteConfig) {
    eng::HttpRemoteConfigDef def;
    def.address = settings.remoteConfigAddress;
    def.timeoutSeconds = settings.remoteConfigTimeoutSeconds;
    remoteConfig_ = backends.remoteConfig(def);
  }
  topic = settings.pushTopic;
  if (backends.push) {
    eng::LocalPushClientDef push;
    if (!settings.pushSocket.empty()) {
      push.socketPath = eng::Folders::Persistent() + "/" + settings.pushSocket;
    }
    // The token HandOnToken stored under the same key, so the client starts out knowing the one
    // from an earlier run.
    push.storedToken = eng::Prefs::GetString(kPushTokenKey);
    push_ = backends.push(push);
  }
}

void ServiceControl::Start() {
  // Should Start still reach a duplicate that Awake gave up, it must not fetch or subscribe a
  // second time.
  if (mInstance != this) return;
  FetchData();
  if (push_) {
    // The check reports on the client's thread; the set-up (its log lines, the callbacks it
    // installs) runs on the main thread at the next drain. push_ outlives the queued action:
    // both go with this component, and OnDestroy joins the client's thread first.
    eng::PushClient* client = push_.get();
    client->CheckDependenciesAsync(
        [this, client, answer = ExecuteOnMainThread.Expect()](eng::DependencyStatus status) {
          answer.Deliver([this, client, status] { SetUpMessaging(*client, status); });
        });
  }
}

void ServiceControl::Update() {
  // The client goes before the drain, so whatever it queues during its update is handled in the
  // same frame.
  if (remoteConfig_) remoteConfig_->Update(eng::ServiceSeconds(scene().clock().unscaledTime));
  ExecuteOnMainThread.Drain();
}

void ServiceControl::OnDestroy() {
  if (push_) {
    // Both callbacks hold a bare this, so they are taken out before the client is torn down.
    push_->SetMessageReceived(nullptr);
    push_->SetTokenReceived(nullptr);
    // Joins the client's thread: nothing of it runs once this component is gone.
    push_.reset();
  }
  // A duplicate being destroyed must not unregister the component that is in use.
  if (mInstance == this) mInstance = nullptr;
}

// Reached from the queued answer of the dependency check. The status is kept in either case, but
// with anything other than Available no callback is installed and no task is started.
void ServiceControl::SetUpMessaging(eng::PushClient& client, eng::DependencyStatus status) {
  dependencyStatus = status;
  if (status != eng::DependencyStatus::Available) {
    eng::Log::Error(std::string("push messaging is off for this run: the client is ") +
                    eng::DependencyStatusName(status));
    return;
  }
  client.SetTokenRegistrationOnInitEnabled(false);
  // Everything the client reports arrives on its own thread: each report is handled on the
  // main thread, at the next drain, like the set-up itself.
  client.SetMessageReceived([this](const eng::PushMessage& m) {
    // The message is copied into the action, which runs after the client's callback has returned.
    ExecuteOnMainThread.Enqueue([this, m] { OnMessageReceived(m); });
  });
  client.SetTokenReceived([this](const std::string& token) {
    ExecuteOnMainThread.Enqueue([this, token] { OnTokenReceived(token); });
  });
  // The ends of the client's tasks are answers, asked for here: a replayed run hears them on
  // fixed frames. Messages and refreshed tokens come whenever a sender writes one.
  client.SubscribeAsync(
      topic, [answer = ExecuteOnMainThread.Expect()](const eng::PushTaskResult& r) {
        answer.Deliver([r] { LogTaskCompletion(r.end, "SubscribeAsync", r.errors); });
      });
  eng::Log::Info("push messaging initialised");
  client.RequestPermissionAsync(
      [answer = ExecuteOnMainThread.Expect()](const eng::PushTaskResult& r) {
        answer.Deliver([r] { LogTaskCompletion(r.end, "RequestPermissionAsync", r.errors); });
      });
  client.GetTokenAsync([this, answer = ExecuteOnMainThread.Expect()](const eng::PushTaskResult& r,
                                                                     const std::string& token) {
    // A cancelled or failed request hands on nothing, so the stored token is left alone.
    if (r.end != eng::TaskEnd::Completed) return;
    answer.Deliver([this, token] {
      // The token identifies the device: the line never carries it.
      eng::Log::Info("GET TOKEN ASYNC ");
      HandOnToken(token);
    });
  });
}

void ServiceControl::OnTokenReceived(const std::string& token) {
  eng::Log::Info("Received Registration Token: ");
  HandOnToken(token);
}

// Requested and refreshed tokens meet here. The setting is written only when the token differs,
// while the attribution client is told each time, changed or not. Without a bridge or an
// attribution client the token is just stored.
void ServiceControl::HandOnToken(const std::string& token) {
  ExecuteOnMainThread.Enqueue([token] {
    if (eng::Prefs::GetString(kPushTokenKey) != token) eng::Prefs::SetString(kPushTokenKey, token);
    if (Bridge* bridge = Bridge::instance()) {
      if (eng::AttributionClient* attribution = bridge->attribution()) {
        attribution->SetPushDeviceToken(token);
      }
    }
  });
}

// Only logs: nothing in a message changes the state of the game.
void ServiceControl::OnMessageReceived(const eng::PushMessage& message) {
  // Every text of a message is the sender's: escaped and cut short, so it cannot forge a line.
  eng::Log::Info("Received a new message");
  if (message.hasNotification) {
    eng::Log::Info("title: " + eng::LogSafe(message.title));
    eng::Log::Info("body: " + eng::LogSafe(message.body));
  }
  if (!message.from.empty()) eng::Log::Info("from: " + eng::LogSafe(message.from));
  if (!message.link.empty()) eng::Log::Info("link: " + eng::LogSafeUrl(message.link));
  if (!message.data.empty()) {
    eng::Log::Info("data:");
    for (const auto& [key, value] : message.data) {
      eng::Log::Info("  " + eng::LogSafe(key) + ": " + eng::LogSafe(value));
    }
  }
}

void ServiceControl::FetchData() {
  if (!remoteConfig_) return;
  eng::Log::Info("Fetching data...");
  // The fetch is started from the callback of the defaults, however that task ended. Both defaults
  // are empty, which the code applying the values reads as nothing sent.
  remoteConfig_->SetDefaultsAsync({{"adduration", ""}, {"ad_inhouse", ""}}, [this](eng::TaskEnd) {
    remoteConfig_->FetchAsync(0, [this](eng::TaskEnd end) { OnFetchEnded(end); });
  });
}

// The first switch only logs how the task ended. The second decides: values are applied on a last
// fetch status of Success, so a task that completed with status Failure changes nothing.
void ServiceControl::OnFetchEnded(eng::TaskEnd end) {
  switch (end) {
    case eng::TaskEnd::Cancelled:
      eng::Log::Info("Fetch canceled.");
      break;
    case eng::TaskEnd::Faulted:
      eng::Log::Info("Fetch encountered an error.");
      break;
    case eng::TaskEnd::Completed:
      eng::Log::Info("Fetch completed successfully!");
      break;
  }
  switch (remoteConfig_->lastFetchStatus()) {
    case eng::LastFetchStatus::Success:
      ExecuteOnMainThread.Enqueue([this] { ApplyFetchedValues(); });
      break;
    case eng::LastFetchStatus::Failure:
      if (remoteConfig_->lastFetchFailureReason() == eng::FetchFailureReason::Throttled) {
        eng::Log::Info("Fetch throttled until " + LocalDateTime(remoteConfig_->throttledEndTime()));
      } else if (remoteConfig_->lastFetchFailureReason() == eng::FetchFailureReason::Error) {
        eng::Log::Info("Fetch failed for unknown reason");
      }
      break;
    case eng::LastFetchStatus::Pending:
      eng::Log::Info("Latest Fetch call still pending.");
      break;
    default:
      eng::Log::Info("default roi");
      break;
  }
}

void ServiceControl::ApplyFetchedValues() {
  // The keys are read in the activation's callback, because fetched values become current only
  // through activation.
  remoteConfig_->ActivateAsync([this](eng::TaskEnd) {
    for (const std::string& key : remoteConfig_->Keys()) {
      eng::Log::Info("key: " + eng::LogSafe(key));
      const std::string value = remoteConfig_->GetValue(key).StringValue;
      if (key == "adduration") {
        ApplyAdDuration(value);
      } else if (key == "ad_inhouse" && !value.empty()) {
        // InitCrossAds only queues the document; the manager parses it at its own next drain. With
        // no manager registered the value is passed over.
        if (CrossPromotion* cross = CrossPromotion::Instance()) cross->InitCrossAds(value);
      }
    }
  });
}

void ServiceControl::ApplyAdDuration(const std::string& text) {
  // Empty is the default: the service sent no value, and the interval stays.
  if (text.empty()) return;
  char* end = nullptr;
  const long seconds = std::strtol(text.c_str(), &end, 10);
  // strtol alone would accept "-5" or " 45", so the digit search refuses signs and spaces. For
  // "30s" it stops at the s, and end is not at the terminator.
  const bool whole = end != text.c_str() && *end == '\0' &&
                     text.find_first_not_of("0123456789") == std::string::npos;
  // One day is the limit: 86400 passes, 86401 is refused. A number too long for a long comes back
  // from strtol as LONG_MAX and is refused here as well.
  if (!whole || seconds > 24 * 60 * 60) {
    eng::Log::Info(eng::LogLine("adduration: \"", eng::LogSafe(text),
                                "\" is not a whole number of seconds; interstitials stay ",
                                GlobalVariable::timerad, " seconds apart"));
    return;
  }
  // "45" gives 45.0f; "0" passes the checks too and sets the interval to zero.
  GlobalVariable::timerad = static_cast<float>(seconds);
}

// True only for a completed task. The error texts are written for a faulted one and ignored
// otherwise.
bool ServiceControl::LogTaskCompletion(eng::TaskEnd end, const std::string& operation,
                                       const std::vector<std::string>& errors) {
  switch (end) {
    case eng::TaskEnd::Cancelled:
      eng::Log::Info(operation + " canceled.");
      return false;
    case eng::TaskEnd::Faulted:
      eng::Log::Info(operation + " encounted an error.");
      for (const std::string& error : errors) eng::Log::Info(error);
      return false;
    case eng::TaskEnd::Completed:
      eng::Log::Info(operation + " completed");
      return true;
  }
  // Reached only by a value outside the cases above, which counts as not completed.
  return false;
}
