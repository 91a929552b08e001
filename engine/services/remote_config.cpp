/*
 * Fetches key/value texts over HTTP and answers lookups from them. An answer passes from the HTTP
 * client through the finished_ queue to OnAnswer, which fills fetched_; ActivateAsync copies that
 * to active_, and GetValue reads active_ before defaults_. Callbacks are queued too, so none runs
 * inside the call that asked for it: Update must keep being called, both to drain the queue and to
 * move the clock that deadlines, cache age and throttling are measured on.
 */
#include "engine/services/remote_config.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <set>
#include <utility>

#include "engine/core/log.h"
#include "engine/net/replay_timing.h"

namespace eng {
namespace {

using Json = nlohmann::json;

// Seconds from a Retry-After header of whole seconds; fallback for a date or nothing.
double RetryAfterSeconds(const HttpResponse& response, double fallback) {
  auto it = response.headers.find("retry-after");
  if (it == response.headers.end() || it->second.empty()) return fallback;
  char* end = nullptr;
  const long seconds = std::strtol(it->second.c_str(), &end, 10);
  // The whole text must be a number: "120" gives 120, while "120 s" stops at the space and gives
  // the fallback.
  if (*end != '\0' || seconds < 0) return fallback;
  return static_cast<double>(seconds);
}

}  // namespace

HttpRemoteConfig::HttpRemoteConfig(HttpRemoteConfigDef def) : def_(std::move(def)) {}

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
  // A non-empty waiting_ marks a fetch as out, and Finish calls it unchecked, so a caller without
  // a callback gets one that does nothing.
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
  // lastSuccessAt_ is -1 until a fetch succeeds. With a success at 100 and an expiration of 60, a
  // call at 130 completes without a request and one at 160 asks again.
  if (cacheExpirationSeconds > 0 && lastSuccessAt_ >= 0 &&
      now_ - lastSuccessAt_ < cacheExpirationSeconds) {
    Finish(TaskEnd::Completed, LastFetchStatus::Success, FetchFailureReason::None);
    return;
  }
  status_ = LastFetchStatus::Pending;
  reason_ = FetchFailureReason::None;
  deadline_ = now_ + def_.timeoutSeconds;
  // The number ties an answer to its fetch: once Update gives up and raises generation_, the old
  // answer no longer matches, even if a newer fetch is waiting by then.
  const uint64_t generation = ++generation_;
  HttpRequest request = HttpRequest::Get(def_.address);
  // libcurl waits a little longer than the fetch does, so that giving up is ours to report.
  request.timeoutMs = static_cast<long>((def_.timeoutSeconds + 5) * 1000);
  http_.Send(std::move(request), finished_, [this, generation](const HttpResponse& response) {
    if (generation == generation_ && waiting_) OnAnswer(response);
  });
}

void HttpRemoteConfig::OnAnswer(const HttpResponse& response) {
  if (response.status == 429) {
    throttleEnd_ =
        ServiceCalendar(now_) + std::chrono::seconds(static_cast<long long>(
                                    RetryAfterSeconds(response, def_.defaultThrottleSeconds)));
    Finish(TaskEnd::Faulted, LastFetchStatus::Failure, FetchFailureReason::Throttled);
    return;
  }
  if (!response.ok()) {
    Log::Info(LogLine("remote configuration: the fetch failed (",
                      response.status ? "HTTP " + std::to_string(response.status) : "no answer",
                      ")"));
    Finish(TaskEnd::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error);
    return;
  }
  // With exceptions off, a malformed body yields a discarded value, which is not an object and so
  // fails the check below.
  Json document = Json::parse(response.body, nullptr, false);
  std::map<std::string, std::string> values;
  bool readable = document.is_object();
  if (readable) {
    for (auto it = document.begin(); it != document.end(); ++it) {
      if (!it.value().is_string()) {
        readable = false;
        break;
      }
      values[it.key()] = it.value().get<std::string>();
    }
  }
  if (!readable) {
    Log::Info("remote configuration: the answer is not a JSON object of texts");
    Finish(TaskEnd::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error);
    return;
  }
  // Replaced only once every value has proved to be a text, so a failed fetch leaves the earlier
  // values ready to activate.
  fetched_ = std::move(values);
  lastSuccessAt_ = now_;
  Finish(TaskEnd::Completed, LastFetchStatus::Success, FetchFailureReason::None);
}

void HttpRemoteConfig::Finish(TaskEnd end, LastFetchStatus status, FetchFailureReason reason) {
  status_ = status;
  reason_ = reason;
  Done done = std::move(waiting_);
  // A moved-from std::function has an unspecified state; clearing it lets the next FetchAsync
  // start.
  waiting_ = nullptr;
  finished_.Enqueue([done, end] { done(end); });
}

void HttpRemoteConfig::ActivateAsync(Done done) {
  // The whole map is replaced, so a key absent from the newer answer falls back to its default.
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
  // Drained after the deadline check, so a callback queued by giving up runs in this same call.
  finished_.Drain();
}

}  // namespace eng
