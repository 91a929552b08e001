/*
 * Copies log lines to a file with a timestamp and level, flushing after each line, from
 * construction until destruction.
 */
#include "engine/io/log_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/log.h"
#include "timestamp.h"

namespace eng {

LogFile::LogFile(const std::string& file) {
  std::error_code ec;
  // Keeps one earlier log: the last run's file becomes ".1", replacing the ".1" before it.
  if (std::filesystem::exists(file, ec)) std::filesystem::rename(file, file + ".1", ec);
  out_ = std::fopen(file.c_str(), "w");
  if (!out_) {
    Log::Error(LogLine("cannot open log file ", file, ": ", std::strerror(errno)));
    return;
  }
  std::FILE* out = out_;
  // Log calls sinks under its own lock, so lines from service threads stay whole.
  sinkId_ = Log::AddSink([out](LogLevel level, const std::string& line) {
    std::fprintf(out, "%s %s %s\n", LocalTimestampWithMillis().c_str(),
                 level == LogLevel::Error ? "[error]" : "[info]", line.c_str());
    std::fflush(out);
  });
}

LogFile::~LogFile() {
  if (!out_) return;
  // The sink writes through the same FILE pointer, so it must go before the file is closed.
  Log::RemoveSink(sinkId_);
  std::fclose(out_);
}

}  // namespace eng
