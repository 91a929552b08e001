#pragma once
// Collects the log lines written while it exists, and keeps them off stderr. Service threads may
// write while a test reads.

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"

class LogCapture {
 public:
  LogCapture() {
    eng::Log::SetStderr(false);
    id_ = eng::Log::AddSink([this](eng::LogLevel level, const std::string& line) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.emplace_back(level, line);
    });
  }
  ~LogCapture() {
    eng::Log::RemoveSink(id_);
    eng::Log::SetStderr(true);
  }
  /// Forgets the lines so far.
  void Clear() { lines_.clear(); }
  /// Every line, info and error, in order.
  std::vector<std::string> Lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (auto& entry : lines_) out.push_back(entry.second);
    return out;
  }
  std::vector<std::string> Errors() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (auto& [level, line] : lines_)
      if (level == eng::LogLevel::Error) out.push_back(line);
    return out;
  }

 private:
  int id_;
  mutable std::mutex mutex_;
  std::vector<std::pair<eng::LogLevel, std::string>> lines_;
};
