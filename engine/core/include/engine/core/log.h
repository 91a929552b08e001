#pragma once
// The one log of the program: one line per entry, info or error, to stderr and to any sinks
// added (the log file in the persistent folder, a scenario's captured output).

#include <functional>
#include <sstream>
#include <string>

namespace eng {

enum class LogLevel { Info, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void Info(const std::string& line);
  static void Error(const std::string& line);
  static void Write(LogLevel level, const std::string& line);

  /// Adds a sink; returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  /// Whether lines also go to stderr (on by default; tests and the scenario runner turn it off).
  static void SetStderr(bool on);
};

/// Builds one line from streamable pieces: LogLine("loaded ", path, " in ", ms, " ms").
template <class... Args>
std::string LogLine(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}

}  // namespace eng
