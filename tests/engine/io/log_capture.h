#pragma once
// Collects the log lines written while it exists, and keeps them off stderr.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"

class LogCapture {
 public:
  LogCapture() {
    eng::Log::SetStderr(false);
    id_ = eng::Log::AddSink(
        [this](eng::LogLevel level, const std::string& line) { lines_.emplace_back(level, line); });
  }
  ~LogCapture() {
    eng::Log::RemoveSink(id_);
    eng::Log::SetStderr(true);
  }
  /// Forgets the lines so far.
  void Clear() { lines_.clear(); }
  /// Every line, info and error, in order.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (auto& entry : lines_) out.push_back(entry.second);
    return out;
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (auto& [level, line] : lines_)
      if (level == eng::LogLevel::Error) out.push_back(line);
    return out;
  }

 private:
  int id_;
  std::vector<std::pair<eng::LogLevel, std::string>> lines_;
};
