#pragma once
// Our analytics and attribution client. Every event, user property and attribution call is one
// JSON line appended to a file in the persistent folder, numbered in order:
//
//   {"seq":12,"install":"9f3c...","client":"analytics","kind":"event","name":"LevelLoaded_07"}
//
// When an endpoint is set, the lines not yet acknowledged go to it in batches (POST, JSON lines,
// oldest first). A batch counts as delivered only when the endpoint answers with a success
// status; then the number of its last line is written to the file's ".sent" companion. A failed
// send keeps the batch and tries again later, also in a later run, so nothing is lost. Each line
// carries the install's id and its number, which lets the endpoint drop a line it already has
// when an answer was lost on the way back, so nothing is counted twice.
//
// The file is the record: calls write no log lines of their own, only failures do. Used on
// the main thread only; the sending runs on the HTTP client's worker thread.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/http_client.h"
#include "engine/net/main_thread_queue.h"
#include "engine/services/analytics.h"

namespace eng {

struct AnalyticsRecorderDef {
  /// The JSON lines file; its folder must exist.
  std::string file;
  /// Where batches are POSTed; empty keeps everything in the file.
  std::string endpoint;
  /// Most lines per batch.
  int batchSize = 50;
  /// Wait after the first failed send, in seconds; it doubles up to maxRetrySeconds.
  double retrySeconds = 2;
  /// Longest wait between tries, in seconds.
  double maxRetrySeconds = 60;
};

class AnalyticsRecorder final : public AnalyticsClient, public AttributionClient {
 public:
  /// Reads the file and its ".sent" companion to find where the last run stopped. Lines that
  /// cannot be read (a run killed mid-write) are skipped with one information line.
  explicit AnalyticsRecorder(AnalyticsRecorderDef def);

  void LogEvent(const std::string& name,
                const std::vector<AnalyticsParameter>& parameters = {}) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void TrackEvent(const std::string& eventToken) override;
  void SetPushDeviceToken(const std::string& token) override;

  /// Called every frame with the services' clock in seconds (ServiceSeconds of
  /// engine/net/replay_timing.h): takes the endpoint's answers and starts the next send when
  /// one is due.
  void Update(double nowSeconds);

  /// Lines the endpoint has not acknowledged yet.
  size_t unsentCount() const { return unsent_.size(); }
  /// Whether a batch is on its way.
  bool sending() const { return inFlight_ > 0; }

 private:
  void Append(const std::string& client, const std::string& kind, const std::string& fields);
  void Load();
  void StartSend();
  void OnAnswer(const HttpResponse& response, size_t lines, int64_t lastSeq);
  bool WriteSentMark(int64_t seq);

  AnalyticsRecorderDef def_;
  std::string install_;
  int64_t nextSeq_ = 1;
  int64_t sentSeq_ = 0;
  std::vector<std::pair<int64_t, std::string>> unsent_;
  size_t inFlight_ = 0;
  double now_ = 0;
  double nextTry_ = 0;
  double retryDelay_ = 0;
  bool writeFailed_ = false;
  bool startWithNewline_ = false;
  // The queue outlives the client that delivers to it.
  MainThreadQueue answers_;
  HttpClient http_;
};

}  // namespace eng
