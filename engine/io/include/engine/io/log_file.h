#pragma once
// The log file: every line of eng::Log, with its level and local time, appended to one file
// and flushed line by line so that a crash keeps everything written before it. The previous
// run's file is kept beside it with ".1" appended.

#include <cstdio>
#include <string>

namespace eng {

class LogFile {
 public:
  /// Opens file and starts receiving log lines; on failure writes one error line and stays
  /// closed (the game goes on without a log file).
  explicit LogFile(const std::string& file);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  bool isOpen() const { return out_ != nullptr; }

 private:
  std::FILE* out_ = nullptr;
  int sinkId_ = 0;
};

}  // namespace eng
