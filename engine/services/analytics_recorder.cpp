/*
 * Writes each analytics or attribution call as one JSON line to a local file, then posts the lines
 * in batches to an endpoint if one is set. Append numbers a line, writes it and queues it in
 * unsent_; Update, which has to be called regularly, sends one batch at a time and handles the
 * answers. After a success the last sent number goes into a mark file beside the log. Load reads
 * both files at the next start and queues what lies above the mark, so a line may be sent twice
 * after a failure but keeps its number.
 */
#include "engine/services/analytics_recorder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/log.h"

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
    // Eight hex digits and the terminating zero; four parts make an id of 32 digits.
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
    out << part;
  }
  return out.str();
}

std::string SentMarkFile(const std::string& file) {
  return file + ".sent";
}

}  // namespace

AnalyticsRecorder::AnalyticsRecorder(AnalyticsRecorderDef def) : def_(std::move(def)) {
  Load();
}

void AnalyticsRecorder::Load() {
  if (std::ifstream mark(SentMarkFile(def_.file)); mark) {
    std::stringstream text;
    text << mark.rdbuf();
    Json j = Json::parse(text.str(), nullptr, false);
    // A failed parse gives a value that is not an object, and value() would throw on that, so the
    // type is tested first.
    if (j.is_object() && j.value("sent", Json()).is_number_integer() &&
        j.value("install", Json()).is_string()) {
      sentSeq_ = j["sent"].get<int64_t>();
      install_ = j["install"].get<std::string>();
    } else {
      Log::Error(SentMarkFile(def_.file) + ": unreadable; every line of the file is sent again");
    }
  }
  int skipped = 0;
  if (std::ifstream file(def_.file, std::ios::binary); file) {
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    // A run killed mid-line left it without its end: the next line must not join it.
    startWithNewline_ = !all.empty() && all.back() != '\n';
    std::istringstream in(all);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      Json j = Json::parse(line, nullptr, false);
      if (!j.is_object() || !j.value("seq", Json()).is_number_integer()) {
        ++skipped;
        continue;
      }
      const int64_t seq = j["seq"].get<int64_t>();
      // The mark file's id wins; the log supplies one only if the mark had none, taken from the
      // first line that has it.
      if (install_.empty() && j.value("install", Json()).is_string()) {
        install_ = j["install"].get<std::string>();
      }
      nextSeq_ = std::max(nextSeq_, seq + 1);
      // With a mark of 40, lines up to 40 only move nextSeq_ forward, and 41 onwards are queued
      // again.
      if (seq > sentSeq_) unsent_.emplace_back(seq, line);
    }
  }
  if (skipped > 0) {
    // What a killed run leaves (a line cut short) is expected, not a fault of the game.
    Log::Info(LogLine(def_.file, ": ", skipped, " unreadable analytics lines skipped"));
  }
  if (install_.empty()) install_ = NewInstallId();
  // Matters when the log is gone but its mark remains: with a mark of 40, numbering from the start
  // would make the next run take new lines for sent ones.
  nextSeq_ = std::max(nextSeq_, sentSeq_ + 1);
}

void AnalyticsRecorder::Append(const std::string& client, const std::string& kind,
                               const std::string& fields) {
  Json record = {{"seq", nextSeq_}, {"install", install_}, {"client", client}, {"kind", kind}};
  std::string line = Dump(record);
  // Joins two objects as text: {"seq":7} without its brace, a comma, the caller's fields and a new
  // brace give {"seq":7,"name":"x"}. So fields must come without outer braces and must not reuse
  // the record's keys.
  line.pop_back();  // the closing brace: the record's own fields follow
  line += fields.empty() ? "}" : "," + fields + "}";
  // A line is sent even when the file refuses it, but then it does not survive the run.
  std::ofstream out(def_.file, std::ios::app | std::ios::binary);
  if (startWithNewline_) out << '\n';
  startWithNewline_ = false;
  out << line << '\n';
  out.flush();
  if (!out) {
    // Logged once per run, not for every line, while the file stays unwritable.
    if (!writeFailed_) Log::Error(def_.file + ": cannot append analytics; they are kept in memory");
    writeFailed_ = true;
  }
  unsent_.emplace_back(nextSeq_, std::move(line));
  ++nextSeq_;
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
  // Cuts off the outer braces, as Append expects; the other three calls do the same.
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
  std::string body = Dump(Json{{"token", token}});
  Append("attribution", "pushToken", body.substr(1, body.size() - 2));
}

void AnalyticsRecorder::Update(double nowSeconds) {
  // Set before the answers are handled, so that a failure among them counts its retry delay from
  // the current time.
  now_ = nowSeconds;
  answers_.Drain();
  // One batch in flight at most. OnAnswer removes lines from the front by count, which is right
  // only if no other batch has moved the front.
  if (!def_.endpoint.empty() && inFlight_ == 0 && !unsent_.empty() && now_ >= nextTry_) {
    StartSend();
  }
}

void AnalyticsRecorder::StartSend() {
  // A batch size of zero or less counts as 1, so lines is never 0 and the index below stays valid.
  // 250 waiting lines with a batch size of 100 go as 100, 100 and 50.
  const size_t lines = std::min(unsent_.size(), static_cast<size_t>(std::max(1, def_.batchSize)));
  std::string body;
  for (size_t i = 0; i < lines; ++i) body += unsent_[i].second + "\n";
  const int64_t lastSeq = unsent_[lines - 1].first;
  inFlight_ = lines;
  http_.Send(HttpRequest::Post(def_.endpoint, std::move(body), "application/x-ndjson"), answers_,
             [this, lines, lastSeq](const HttpResponse& r) { OnAnswer(r, lines, lastSeq); });
}

void AnalyticsRecorder::OnAnswer(const HttpResponse& response, size_t lines, int64_t lastSeq) {
  inFlight_ = 0;
  if (!response.ok()) {
    retryDelay_ =
        retryDelay_ == 0 ? def_.retrySeconds : std::min(def_.maxRetrySeconds, retryDelay_ * 2);
    nextTry_ = now_ + retryDelay_;
    // The reason without the address: an HTTP status, or that no answer came.
    Log::Info(LogLine("analytics: sending failed (",
                      response.status ? "HTTP " + std::to_string(response.status) : "no answer",
                      "); ", unsent_.size(), " lines kept for the next try"));
    return;
  }
  retryDelay_ = 0;
  nextTry_ = 0;
  // New lines join only at the back, so the first ones are still those that were sent.
  unsent_.erase(unsent_.begin(), unsent_.begin() + static_cast<std::ptrdiff_t>(lines));
  sentSeq_ = lastSeq;
  WriteSentMark(lastSeq);
}

bool AnalyticsRecorder::WriteSentMark(int64_t seq) {
  const std::string mark = SentMarkFile(def_.file);
  const std::string temporary = mark + ".tmp";
  {
    // The inner scope closes the stream before the rename. Writing a temporary file first means
    // that a run killed midway leaves the old mark whole.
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
