#include "engine/core/log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace eng {
namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
  bool toStderr = true;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Info(const std::string& line) {
  Write(LogLevel::Info, line);
}
void Log::Error(const std::string& line) {
  Write(LogLevel::Error, line);
}

void Log::Write(LogLevel level, const std::string& line) {
  // Sinks may be called from service threads; one lock keeps lines whole.
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.toStderr) {
    std::fprintf(stderr, "%s %s\n", level == LogLevel::Error ? "[error]" : "[info]", line.c_str());
  }
  for (auto& [id, sink] : s.sinks) sink(level, line);
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  int id = s.nextId++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.sinks.erase(id);
}

void Log::SetStderr(bool on) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.toStderr = on;
}

}  // namespace eng
