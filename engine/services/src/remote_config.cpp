/*
 * Fetches configuration texts over HTTP and answers lookups by key. An answer passes from fetched_
 * to active_ only through ActivateAsync, and GetValue looks in active_ before defaults_. Callbacks
 * are not run by the call that ends a task: they are queued in finished_ and run when Update
 * drains it, so Update must be called regularly. waiting_ holds the callback of the one fetch that
 * may be out, and Finish ends that fetch.
 */
#include "engine/services/remote_config.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/core/replay_timing.h"

namespace eng {
namespace {

using Json = nlohmann::json;

constexpr double kDefaultTimeoutSeconds = 10;

const char* JsonTypeName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::boolean:
      return "true or false";
    default:
      return value.is_number() ? "a number" : "not a text";
  }
}

double HeldTimeout(double seconds) {
  // Written as a negated test so that NaN also gets the default; -1 and 0 give 10 seconds too.
  if (!(seconds > 0)) return kDefaultTimeoutSeconds;
  return std::clamp(seconds, kMinConfigTimeoutSeconds, kMaxConfigTimeoutSeconds);
}

}  // namespace

// One value that is not a text refuses the whole answer and empties out, so a caller does not see
// half of it.
bool ReadConfigAnswer(const std::string& body, const std::map<std::string, std::string>& defaults,
                      ConfigAnswer& out, std::string& error) {
  out = ConfigAnswer{};
  const Json document = Json::parse(body, nullptr, false);
  if (!document.is_object()) {
    error = "the answer is not a JSON object of texts";
    return false;
  }
  std::size_t unknown = 0;
  for (auto it = document.begin(); it != document.end(); ++it) {
    if (!it.value().is_string()) {
      error = "the answer is not a JSON object of texts (\"" + LogSafe(it.key()) + "\" is " +
              JsonTypeName(it.value()) + ")";
      out = ConfigAnswer{};
      return false;
    }
    // Only keys without a default are counted. The parser keeps keys sorted, so the ones left out
    // are the last by name.
    if (defaults.count(it.key()) == 0 && ++unknown > kMaxUnknownConfigKeys) {
      ++out.keysLeftOut;
      continue;
    }
    out.values[it.key()] = it.value().get<std::string>();
  }
  return true;
}

// Retry-After may also be a date; that, a sign or a fraction gives the fallback, while "120" gives
// 120 if the upper limit allows it.
double RetryAfterSeconds(const std::string& value, double fallback) {
  if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) {
    return fallback;
  }
  // Digits only: strtod cannot fail, and a value past any range comes out huge, then held.
  return std::min(std::strtod(value.c_str(), nullptr), kMaxThrottleSeconds);
}

HttpRemoteConfig::HttpRemoteConfig(HttpRemoteConfigDef def) : def_(std::move(def)) {
  const double held = HeldTimeout(def_.timeoutSeconds);
  if (held != def_.timeoutSeconds) {
    Log::Info(LogLine("remote configuration: a timeout of ", def_.timeoutSeconds,
                      " seconds is outside ", kMinConfigTimeoutSeconds, " to ",
                      kMaxConfigTimeoutSeconds, "; waiting ", held, " seconds"));
    def_.timeoutSeconds = held;
  }
}

void HttpRemoteConfig::SetDefaultsAsync(std::map<std::string, std::string> defaults, Done done) {
  defaults_ = std::move(defaults);
  finished_.Enqueue([done] {
    if (done) done(TaskEnd::Completed);
  });
}

void HttpRemoteConfig::FetchAsync(double cacheExpirationSeconds, Done done) {
  if (waiting_) {
    // One fetch at a time: the new caller hears the same as a fetch that is still out.
    finished_.Enqueue([done] {
      if (done) done(TaskEnd::Faulted);
    });
    return;
  }
  // waiting_ also tells whether a fetch is out, so a missing callback is replaced by one that does
  // nothing.
  waiting_ = done ? std::move(done) : [](TaskEnd) {};
  if (def_.address.empty()) {
    Log::Info("remote configuration: no address is set");
    Finish(TaskEnd::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error);
    return;
  }
  if (ServiceCalendar(now_) < throttleEnd_) {
    Finish(TaskEnd::Faulted, LastFetchStatus::Failure, FetchFailureReason::Throttled);
    return;
  }
  // With an expiration of 3600, a success at 100 and now_ at 200, the fetch completes without a
  // request. An expiration of 0 skips this shortcut.
  if (cacheExpirationSeconds > 0 && lastSuccessAt_ >= 0 &&
      now_ - lastSuccessAt_ < cacheExpirationSeconds) {
    Finish(TaskEnd::Completed, LastFetchStatus::Success, FetchFailureReason::None);
    return;
  }
  status_ = LastFetchStatus::Pending;
  reason_ = FetchFailureReason::None;
  deadline_ = now_ + def_.timeoutSeconds;
  const uint64_t generation = ++generation_;
  HttpRequest request = HttpRequest::Get(def_.address);
  // libcurl waits a little longer than the fetch does, so that giving up is ours to report.
  request.timeoutMs = static_cast<long>((def_.timeoutSeconds + 5) * 1000);
  request.maxBodyBytes = kMaxConfigAnswerBytes;
  http_.Send(std::move(request), finished_, [this, generation](const HttpResponse& response) {
    // An answer to a fetch given up earlier must not end a later one.
    if (generation == generation_ && waiting_) OnAnswer(response);
  });
}

void HttpRemoteConfig::OnAnswer(const HttpResponse& response) {
  // The general failure below sets no throttle, so this status is handled before it.
  if (response.status == 429) {
    const auto header = response.headers.find("retry-after");
    const double seconds =
        RetryAfterSeconds(header == response.headers.end() ? std::string() : header->second,
                          def_.defaultThrottleSeconds);
    throttleEnd_ = ServiceCalendar(now_) + std::chrono::seconds(static_cast<long long>(seconds));
    Finish(TaskEnd::Faulted, LastFetchStatus::Failure, FetchFailureReason::Throttled);
    return;
  }
  if (!response.ok()) {
    // The client's own reasons (a status, a size) name nothing of the address or the body.
    Log::Info(LogLine("remote configuration: the fetch failed (",
                      response.tooLarge ? response.error
                      : response.status ? "HTTP " + std::to_string(response.status)
                                        : "no answer",
                      ")"));
    Finish(TaskEnd::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error);
    return;
  }
  ConfigAnswer answer;
  std::string error;
  if (!ReadConfigAnswer(response.body, defaults_, answer, error)) {
    Log::Info("remote configuration: " + error);
    Finish(TaskEnd::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error);
    return;
  }
  if (answer.keysLeftOut > 0) {
    Log::Info(LogLine("remote configuration: ", answer.keysLeftOut, " keys past the first ",
                      kMaxUnknownConfigKeys, " without a default were left out"));
  }
  // Replaced only after a good answer; a failed fetch leaves the last values in place.
  fetched_ = std::move(answer.values);
  lastSuccessAt_ = now_;
  Finish(TaskEnd::Completed, LastFetchStatus::Success, FetchFailureReason::None);
}

void HttpRemoteConfig::Finish(TaskEnd end, LastFetchStatus status, FetchFailureReason reason) {
  status_ = status;
  reason_ = reason;
  // waiting_ is cleared before the callback runs, so the callback may start a new fetch. A
  // moved-from std::function has no specified content, hence the explicit nullptr.
  Done done = std::move(waiting_);
  waiting_ = nullptr;
  finished_.Enqueue([done, end] { done(end); });
}

void HttpRemoteConfig::ActivateAsync(Done done) {
  // active_ is replaced as a whole: a key missing from the latest answer falls back to its
  // default. fetched_ is copied and so stays for another activation.
  active_ = fetched_;
  finished_.Enqueue([done] {
    if (done) done(TaskEnd::Completed);
  });
}

std::vector<std::string> HttpRemoteConfig::Keys() const {
  std::set<std::string> keys;
  for (const auto& entry : defaults_) keys.insert(entry.first);
  for (const auto& entry : active_) keys.insert(entry.first);
  return std::vector<std::string>(keys.begin(), keys.end());
}

ConfigValue HttpRemoteConfig::GetValue(const std::string& key) const {
  // A found key wins even when its text is empty.
  if (auto it = active_.find(key); it != active_.end()) return {it->second};
  if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second};
  return {};
}

void HttpRemoteConfig::Update(double nowSeconds) {
  now_ = nowSeconds;
  if (waiting_ && status_ == LastFetchStatus::Pending && now_ >= deadline_) {
    // Gave up waiting: the task ends, the fetch itself is still pending, a late answer is
    // dropped.
    ++generation_;
    Log::Info("remote configuration: no answer in time");
    Finish(TaskEnd::Faulted, LastFetchStatus::Pending, FetchFailureReason::None);
  }
  // Drained last, so that the callback of a timeout runs in this same call.
  finished_.Drain();
}

}  // namespace eng
