/*
 * Keeps analytics records as numbered JSON lines in a local file and posts them in batches to an
 * endpoint. The public calls build a record's own fields and hand them to Append, which writes the
 * line and queues it in unsent_. Update must be called regularly: it takes in answers and starts
 * the next batch, and OnAnswer then removes the sent lines or sets a retry. Load restores the
 * queue at the start from the file and the ".sent" mark beside it. The first inFlight_ entries of
 * unsent_ are the batch on its way.
 */
#include "engine/services/analytics_recorder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string_view>

#include "engine/core/log.h"
#include "engine/services/line_splitter.h"

namespace eng {
namespace {

using Json = nlohmann::json;

std::string Dump(const Json& json) {
  // Text from outside (an ad network's name) may not be valid UTF-8; it must not stop a line.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string NewInstallId() {
  std::random_device device;
  std::ostringstream out;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
    out << part;
  }
  return out.str();
}

std::string SentMarkFile(const std::string& file) {
  return file + ".sent";
}

// The most bytes of the ".sent" mark read back.
constexpr size_t kMarkLimit = 4096;

// A line number read back: a whole number from low to kMaxAnalyticsSeq.
bool SeqIn(const Json& value, int64_t low, int64_t& out) {
  // The parser holds a number without a minus sign as unsigned. It is compared before the cast,
  // since a value above the int64_t range would turn negative.
  if (value.is_number_unsigned()) {
    const auto n = value.get<uint64_t>();
    if (n > static_cast<uint64_t>(kMaxAnalyticsSeq) || static_cast<int64_t>(n) < low) return false;
    out = static_cast<int64_t>(n);
    return true;
  }
  if (!value.is_number_integer()) return false;
  const auto n = value.get<int64_t>();
  if (n < low || n > kMaxAnalyticsSeq) return false;
  out = n;
  return true;
}

void LogDropped(const std::string& file, size_t dropped) {
  Log::Info(LogLine(file, ": ", dropped,
                    " oldest unsent analytics lines dropped to keep the record under ",
                    kMaxAnalyticsRecordBytes, " bytes"));
}

}  // namespace

AnalyticsRecorder::AnalyticsRecorder(AnalyticsRecorderDef def) : def_(std::move(def)) {
  Load();
}

// Runs before any line is read, because ReadLine compares each number with sentSeq_. Without a
// mark file, sentSeq_ and install_ stay as they are.
void AnalyticsRecorder::ReadMark() {
  std::ifstream mark(SentMarkFile(def_.file), std::ios::binary);
  if (!mark) return;
  // The mark is one short line; anything longer is not ours.
  std::string text(kMarkLimit + 1, '\0');
  // One byte more than the limit is asked for, so that 4097 bytes read tell a mark that is too
  // long from one of exactly 4096.
  mark.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(mark.gcount()));
  const Json j = text.size() > kMarkLimit ? Json() : Json::parse(text, nullptr, false);
  int64_t sent = 0;
  if (j.is_object() && SeqIn(j.value("sent", Json()), 0, sent) &&
      j.value("install", Json()).is_string()) {
    sentSeq_ = sent;
    install_ = j["install"].get<std::string>();
  } else {
    Log::Error(SentMarkFile(def_.file) + ": unreadable; every line of the file is sent again");
  }
}

bool AnalyticsRecorder::ReadLine(const std::string& line) {
  const Json j = Json::parse(line, nullptr, false);
  int64_t seq = 0;
  if (!j.is_object() || !SeqIn(j.value("seq", Json()), 1, seq)) return false;
  if (install_.empty() && j.value("install", Json()).is_string()) {
    install_ = j["install"].get<std::string>();
  }
  if (j.value("kind", Json()) == "pushToken" && j.value("token", Json()).is_string()) {
    pushTokenLine_ = {seq, line};
    lastPushToken_ = j["token"].get<std::string>();
  }
  nextSeq_ = std::max(nextSeq_, seq + 1);
  if (seq > sentSeq_) Keep(seq, line);
  return true;
}

void AnalyticsRecorder::Keep(int64_t seq, std::string line) {
  // The extra byte is the line end, so the sum equals what the lines take in the file and in a
  // request body.
  unsentBytes_ += line.size() + 1;
  unsent_.emplace_back(seq, std::move(line));
}

// Goes down to three quarters of the limit, not just below it, so that the next few lines do not
// each cause another drop and a rewrite of the file.
size_t AnalyticsRecorder::DropOldest() {
  size_t dropped = 0;
  // Lines on their way stay: their answer removes them.
  while (unsentBytes_ > kMaxAnalyticsRecordBytes / 4 * 3 && unsent_.size() > inFlight_) {
    const auto oldest = unsent_.begin() + static_cast<std::ptrdiff_t>(inFlight_);
    unsentBytes_ -= oldest->second.size() + 1;
    unsent_.erase(oldest);
    ++dropped;
  }
  return dropped;
}

void AnalyticsRecorder::Load() {
  ReadMark();
  size_t skipped = 0;
  size_t dropped = 0;
  if (std::ifstream file(def_.file, std::ios::binary); file) {
    LineSplitter lines(kMaxAnalyticsLineBytes);
    const auto read = [&](const std::string& line) {
      if (line.empty()) return;
      if (!ReadLine(line)) ++skipped;
      if (unsentBytes_ > kMaxAnalyticsRecordBytes) dropped += DropOldest();
    };
    std::string chunk(64 << 10, '\0');
    char last = '\n';
    // The last piece is usually shorter than the chunk, which makes read() fail; gcount() still
    // tells that bytes came.
    while (file.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) ||
           file.gcount() > 0) {
      const auto got = static_cast<size_t>(file.gcount());
      fileBytes_ += got;
      last = chunk[got - 1];
      lines.Feed(std::string_view(chunk.data(), got), read, [&] { ++skipped; });
    }
    // A run killed mid-line left it without its end: the next line must not join it.
    startWithNewline_ = last != '\n';
    read(lines.TakeRest());
  }
  if (skipped > 0) {
    // What a killed run leaves (a line cut short) is expected, not a fault of the game.
    Log::Info(LogLine(def_.file, ": ", skipped, " unreadable analytics lines skipped"));
  }
  if (dropped > 0) LogDropped(def_.file, dropped);
  if (install_.empty()) install_ = NewInstallId();
  // A compacted file may hold no lines at all. With a mark of 41 the next number is then 42; a
  // number at or below the mark would be skipped as sent on the next load.
  nextSeq_ = std::max(nextSeq_, sentSeq_ + 1);
  if (fileBytes_ > unsentBytes_ + kAnalyticsCompactBytes || dropped > 0) Compact();
}

// Writes the lines still needed to a temporary file and renames it over the record, so a run that
// ends midway leaves the old file whole. On failure fileBytes_ keeps its value, and a later call
// tries again.
void AnalyticsRecorder::Compact() {
  const std::string temporary = def_.file + ".compact.tmp";
  size_t written = unsentBytes_;
  bool stored = false;
  {
    std::ofstream out(temporary, std::ios::trunc | std::ios::binary);
    // The last token's line stays when it was sent, so that a later run knows the token.
    if (!pushTokenLine_.second.empty() && pushTokenLine_.first <= sentSeq_) {
      out << pushTokenLine_.second << '\n';
      written += pushTokenLine_.second.size() + 1;
    }
    for (const auto& entry : unsent_) out << entry.second << '\n';
    out.flush();
    stored = static_cast<bool>(out);
  }
  std::error_code error;
  if (stored) std::filesystem::rename(temporary, def_.file, error);
  if (!stored || error) {
    std::filesystem::remove(temporary, error);
    if (!compactFailed_) {
      Log::Error(def_.file + ": cannot be written anew; its sent lines stay in it");
    }
    compactFailed_ = true;
    return;
  }
  fileBytes_ = written;
  startWithNewline_ = false;
}

// The fields text is the inside of a JSON object and is joined on after the shared keys, which it
// must not repeat. An event with the fields "name":"x" ends in "kind":"event","seq":7,"name":"x"}
// when nextSeq_ is 7.
void AnalyticsRecorder::Append(const std::string& client, const std::string& kind,
                               const std::string& fields) {
  Json record = {{"seq", nextSeq_}, {"install", install_}, {"client", client}, {"kind", kind}};
  std::string line = Dump(record);
  line.pop_back();  // the closing brace: the record's own fields follow
  line += fields.empty() ? "}" : "," + fields + "}";
  // A line is sent even when the file refuses it, but then it does not survive the run.
  std::ofstream out(def_.file, std::ios::app | std::ios::binary);
  if (startWithNewline_) out << '\n';
  startWithNewline_ = false;
  out << line << '\n';
  out.flush();
  if (!out) {
    if (!writeFailed_) Log::Error(def_.file + ": cannot append analytics; they are kept in memory");
    writeFailed_ = true;
  }
  fileBytes_ += line.size() + 1;
  if (kind == "pushToken") pushTokenLine_ = {nextSeq_, line};
  Keep(nextSeq_, std::move(line));
  ++nextSeq_;
  if (unsentBytes_ > kMaxAnalyticsRecordBytes) {
    LogDropped(def_.file, DropOldest());
    Compact();
  }
}

void AnalyticsRecorder::LogEvent(const std::string& name,
                                 const std::vector<AnalyticsParameter>& parameters) {
  Json fields = {{"name", name}};
  if (!parameters.empty()) {
    // Parameters keep the order they were given in, as a list of pairs.
    Json list = Json::array();
    for (const AnalyticsParameter& p : parameters) {
      if (const auto* text = std::get_if<std::string>(&p.value)) {
        list.push_back({p.name, *text});
      } else {
        list.push_back({p.name, std::get<double>(p.value)});
      }
    }
    fields["parameters"] = list;
  }
  std::string body = Dump(fields);
  // Append wants the text without its outer braces: {"name":"a"} has 12 characters, and the 10
  // from index 1 remain.
  Append("analytics", "event", body.substr(1, body.size() - 2));
}

void AnalyticsRecorder::SetUserProperty(const std::string& name, const std::string& value) {
  std::string body = Dump(Json{{"name", name}, {"value", value}});
  Append("analytics", "userProperty", body.substr(1, body.size() - 2));
}

void AnalyticsRecorder::TrackEvent(const std::string& eventToken) {
  std::string body = Dump(Json{{"token", eventToken}});
  Append("attribution", "event", body.substr(1, body.size() - 2));
}

void AnalyticsRecorder::SetPushDeviceToken(const std::string& token) {
  // Each run hands over the token it has; only a new one is worth a line.
  if (token == lastPushToken_) return;
  lastPushToken_ = token;
  std::string body = Dump(Json{{"token", token}});
  Append("attribution", "pushToken", body.substr(1, body.size() - 2));
}

void AnalyticsRecorder::Update(double nowSeconds) {
  // OnAnswer reads now_ to set the next try, so the time is stored before the answers are drained.
  // Draining before the test lets a new batch leave in the same call that took the last answer.
  now_ = nowSeconds;
  answers_.Drain();
  if (!def_.endpoint.empty() && inFlight_ == 0 && !unsent_.empty() && now_ >= nextTry_) {
    StartSend();
  }
}

void AnalyticsRecorder::StartSend() {
  // At least one line goes even with a batchSize of 0 or less. unsent_ must not be empty here,
  // since lastSeq is read from index lines - 1.
  const size_t lines = std::min(unsent_.size(), static_cast<size_t>(std::max(1, def_.batchSize)));
  std::string body;
  for (size_t i = 0; i < lines; ++i) body += unsent_[i].second + "\n";
  const int64_t lastSeq = unsent_[lines - 1].first;
  inFlight_ = lines;
  HttpRequest request = HttpRequest::Post(def_.endpoint, std::move(body), "application/x-ndjson");
  request.maxBodyBytes = kMaxAnalyticsAnswerBytes;
  http_.Send(std::move(request), answers_,
             [this, lines, lastSeq](const HttpResponse& r) { OnAnswer(r, lines, lastSeq); });
}

void AnalyticsRecorder::OnAnswer(const HttpResponse& response, size_t lines, int64_t lastSeq) {
  inFlight_ = 0;
  if (!response.ok()) {
    // With retrySeconds 5 and maxRetrySeconds 60, failures in a row wait 5, 10, 20, 40 and then 60
    // seconds; one success starts over.
    retryDelay_ =
        retryDelay_ == 0 ? def_.retrySeconds : std::min(def_.maxRetrySeconds, retryDelay_ * 2);
    nextTry_ = now_ + retryDelay_;
    // The reason without the address: a size, an HTTP status, or that no answer came.
    Log::Info(LogLine("analytics: sending failed (",
                      response.tooLarge ? response.error
                      : response.status ? "HTTP " + std::to_string(response.status)
                                        : "no answer",
                      "); ", unsent_.size(), " lines kept for the next try"));
    return;
  }
  retryDelay_ = 0;
  nextTry_ = 0;
  // DropOldest spares the lines in flight and Keep adds at the end, so the batch is still the
  // first entries. Their bytes are taken off while the lines are still there to measure.
  for (size_t i = 0; i < lines; ++i) unsentBytes_ -= unsent_[i].second.size() + 1;
  unsent_.erase(unsent_.begin(), unsent_.begin() + static_cast<std::ptrdiff_t>(lines));
  sentSeq_ = lastSeq;
  // The file is written anew only once the mark says its lines went out.
  if (WriteSentMark(lastSeq) && fileBytes_ > unsentBytes_ + kAnalyticsCompactBytes) Compact();
}

// The mark also carries the install id, since a compacted file may have no line left to read it
// from.
bool AnalyticsRecorder::WriteSentMark(int64_t seq) {
  const std::string mark = SentMarkFile(def_.file);
  const std::string temporary = mark + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc | std::ios::binary);
    out << Dump(Json{{"install", install_}, {"sent", seq}}) << '\n';
    out.flush();
    if (!out) {
      Log::Error(mark + ": cannot write; lines already sent may be sent again next run");
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, mark, error);
  if (error) {
    Log::Error(mark + ": cannot write; lines already sent may be sent again next run");
    return false;
  }
  return true;
}

}  // namespace eng
