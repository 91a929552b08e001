#pragma once
// What the game needs of a remote configuration client, and ours: texts under keys, fetched
// from an address as one JSON object ({"adduration": "30", "ad_inhouse": "..."}), with defaults
// registered before the fetch and an explicit activation of what was fetched.
//
// Every asynchronous operation ends with its callback on the main thread, inside Update.
//
// The answer is outside text: at most kMaxConfigAnswerBytes, every value a text, and of the keys
// without a default only the first kMaxUnknownConfigKeys are kept. Each refusal is one line.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/net/http_client.h"
#include "engine/net/main_thread_queue.h"

namespace eng {

/// How an asynchronous operation ended.
enum class TaskEnd { Completed, Faulted, Cancelled };

/// What the last fetch came to.
enum class LastFetchStatus {
  None,     ///< no fetch yet
  Success,  ///< values arrived (activate them to use them)
  Failure,  ///< see LastFetchFailureReason
  Pending,  ///< the fetch has not answered (also after it gave up waiting)
};

enum class FetchFailureReason {
  None,       ///< the last fetch did not fail
  Error,      ///< no address, no answer, an error status or an unreadable document
  Throttled,  ///< the service asked us to wait; see throttledEndTime
};

struct ConfigValue {
  /// The value as text; empty for a key nobody set.
  std::string StringValue;
  /// The same text as bytes.
  std::vector<uint8_t> ByteArrayValue() const {
    return std::vector<uint8_t>(StringValue.begin(), StringValue.end());
  }
};

class RemoteConfigClient {
 public:
  using Done = std::function<void(TaskEnd)>;
  virtual ~RemoteConfigClient() = default;

  virtual void SetDefaultsAsync(std::map<std::string, std::string> defaults, Done done) = 0;
  /// Asks the service unless values younger than cacheExpirationSeconds are at hand (0: always
  /// ask).
  virtual void FetchAsync(double cacheExpirationSeconds, Done done) = 0;
  /// Makes the last fetched values the ones GetValue answers.
  virtual void ActivateAsync(Done done) = 0;
  virtual LastFetchStatus lastFetchStatus() const = 0;
  virtual FetchFailureReason lastFetchFailureReason() const = 0;
  /// Until when the service asked us not to fetch again (on ServiceCalendar's clock).
  virtual std::chrono::system_clock::time_point throttledEndTime() const = 0;
  /// The defaults' keys and the active values' keys, sorted.
  virtual std::vector<std::string> Keys() const = 0;
  /// The active value under key, else its default, else empty.
  virtual ConfigValue GetValue(const std::string& key) const = 0;
  /// Called every frame on the main thread with the services' clock in seconds (ServiceSeconds
  /// of engine/core/replay_timing.h); the callbacks of finished operations run here.
  virtual void Update(double nowSeconds) = 0;
};

/// The most bytes a configuration answer may have; a larger one fails the fetch.
inline constexpr std::int64_t kMaxConfigAnswerBytes = 256 * 1024;
/// The most keys without a registered default an answer keeps (in the keys' order).
inline constexpr std::size_t kMaxUnknownConfigKeys = 64;
/// The range a fetch's timeout is held to, in seconds.
inline constexpr double kMinConfigTimeoutSeconds = 0.1;
inline constexpr double kMaxConfigTimeoutSeconds = 120;
/// The longest wait a throttling answer (Retry-After) can impose, in seconds.
inline constexpr double kMaxThrottleSeconds = 24 * 60 * 60;

/// The values of a configuration answer's body.
struct ConfigAnswer {
  std::map<std::string, std::string> values;
  /// Keys without a default left out past kMaxUnknownConfigKeys.
  std::size_t keysLeftOut = 0;
};
/// Reads body, a JSON object of texts, keeping every key of defaults and the first
/// kMaxUnknownConfigKeys others. False, with error naming the first key of another type, when
/// body is not such an object. Never throws.
bool ReadConfigAnswer(const std::string& body, const std::map<std::string, std::string>& defaults,
                      ConfigAnswer& out, std::string& error);
/// Seconds to wait from a Retry-After value of whole seconds, held to 0..kMaxThrottleSeconds;
/// fallback for anything else (a date, a negative or missing value).
double RetryAfterSeconds(const std::string& value, double fallback);

struct HttpRemoteConfigDef {
  /// Where the document is fetched (GET); empty: every fetch fails as a failed fetch does.
  std::string address;
  /// How long a fetch waits for its answer before it gives up (the status stays Pending); held
  /// to kMinConfigTimeoutSeconds..kMaxConfigTimeoutSeconds, not a number or not above 0: 10.
  double timeoutSeconds = 10;
  /// How long to wait after a throttling answer that does not say (429 without Retry-After).
  double defaultThrottleSeconds = 60;
};

class HttpRemoteConfig final : public RemoteConfigClient {
 public:
  explicit HttpRemoteConfig(HttpRemoteConfigDef def);

  void SetDefaultsAsync(std::map<std::string, std::string> defaults, Done done) override;
  void FetchAsync(double cacheExpirationSeconds, Done done) override;
  void ActivateAsync(Done done) override;
  LastFetchStatus lastFetchStatus() const override { return status_; }
  FetchFailureReason lastFetchFailureReason() const override { return reason_; }
  std::chrono::system_clock::time_point throttledEndTime() const override { return throttleEnd_; }
  std::vector<std::string> Keys() const override;
  ConfigValue GetValue(const std::string& key) const override;
  void Update(double nowSeconds) override;

 private:
  void Finish(TaskEnd end, LastFetchStatus status, FetchFailureReason reason);
  void OnAnswer(const HttpResponse& response);

  HttpRemoteConfigDef def_;
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> fetched_;
  std::map<std::string, std::string> active_;
  LastFetchStatus status_ = LastFetchStatus::None;
  FetchFailureReason reason_ = FetchFailureReason::None;
  std::chrono::system_clock::time_point throttleEnd_{};
  double now_ = 0;
  double lastSuccessAt_ = -1;
  /// The fetch waiting for its answer: its callback and when it gives up; one at a time.
  Done waiting_;
  double deadline_ = 0;
  uint64_t generation_ = 0;
  MainThreadQueue finished_;
  HttpClient http_;
};

}  // namespace eng
