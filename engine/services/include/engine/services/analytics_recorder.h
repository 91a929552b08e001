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
//
// The record is bounded. Lines already delivered are compacted away (the file is written anew
// with the undelivered ones) once they make up kAnalyticsCompactBytes, and at start. Undelivered
// lines past kMaxAnalyticsRecordBytes (a device that never reaches the endpoint, or none is set)
// go oldest first, counted in one line. The file is read a piece at a time at start, and every
// number read back is checked for its range, so a damaged or foreign file costs no more memory
// than the record may hold.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/http_client.h"
#include "engine/net/main_thread_queue.h"
#include "engine/services/analytics.h"

namespace eng {

/// The most bytes of undelivered lines the record keeps.
inline constexpr std::size_t kMaxAnalyticsRecordBytes = 2 << 20;
/// Bytes of delivered (or unreadable) lines in the file that make it be written anew.
inline constexpr std::size_t kAnalyticsCompactBytes = 256 << 10;
/// The longest line read back; a longer one is unreadable.
inline constexpr std::size_t kMaxAnalyticsLineBytes = 16 << 10;
/// The most bytes the endpoint's answer may have.
inline constexpr std::int64_t kMaxAnalyticsAnswerBytes = 64 << 10;
/// The highest line number read back (the largest whole number every JSON reader keeps exact).
inline constexpr std::int64_t kMaxAnalyticsSeq = std::int64_t{1} << 53;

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

class AnalyticsRecorder final : public AnalyticsService {
 public:
  /// Reads the file and its ".sent" companion to find where the last run stopped. Lines that
  /// cannot be read (a run killed mid-write) are skipped with one information line, undelivered
  /// lines past the record's size with another.
  explicit AnalyticsRecorder(AnalyticsRecorderDef def);

  void LogEvent(const std::string& name,
                const std::vector<AnalyticsParameter>& parameters = {}) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void TrackEvent(const std::string& eventToken) override;

  /// Called every frame with the services' clock in seconds (ServiceSeconds of
  /// engine/core/replay_timing.h): takes the endpoint's answers and starts the next send when
  /// one is due.
  void Update(double nowSeconds) override;

  /// Records the token unless it is the one recorded last (also in an earlier run).
  void SetPushDeviceToken(const std::string& token) override;
  /// Lines the endpoint has not acknowledged yet.
  size_t unsentCount() const override { return unsent_.size(); }
  /// Whether a batch is on its way.
  bool sending() const { return inFlight_ > 0; }

 private:
  void Append(const std::string& client, const std::string& kind, const std::string& fields);
  void Load();
  void ReadMark();
  /// One line of the file; false when it cannot be read.
  bool ReadLine(const std::string& line);
  void Keep(int64_t seq, std::string line);
  /// Drops the oldest undelivered lines that are not on their way, down to three quarters of
  /// the record's size; returns how many went.
  size_t DropOldest();
  /// Writes the file anew with the undelivered lines (and the last push token's line).
  void Compact();
  void StartSend();
  void OnAnswer(const HttpResponse& response, size_t lines, int64_t lastSeq);
  bool WriteSentMark(int64_t seq);

  AnalyticsRecorderDef def_;
  std::string install_;
  int64_t nextSeq_ = 1;
  int64_t sentSeq_ = 0;
  std::deque<std::pair<int64_t, std::string>> unsent_;
  /// Bytes of unsent_'s lines with their newlines, and of the whole file as this run knows it.
  size_t unsentBytes_ = 0;
  size_t fileBytes_ = 0;
  /// The last push token line recorded, with its number, and its token.
  std::pair<int64_t, std::string> pushTokenLine_;
  std::string lastPushToken_;
  size_t inFlight_ = 0;
  double now_ = 0;
  double nextTry_ = 0;
  double retryDelay_ = 0;
  bool writeFailed_ = false;
  bool compactFailed_ = false;
  bool startWithNewline_ = false;
  // The queue outlives the client that delivers to it.
  MainThreadQueue answers_;
  HttpClient http_;
};

}  // namespace eng
