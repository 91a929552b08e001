/*
 * Eight threads log 200 lines each through one sink, and the test counts the lines and checks
 * their starts.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace eng {
namespace {

// Service clients log from their own threads; every line must arrive whole.
TEST(LogThreads, LinesFromManyThreadsArriveWhole) {
  Log::SetStderr(false);
  std::vector<std::string> lines;
  // The sink takes no lock, so this relies on Log calling it from one thread at a time.
  int sink = Log::AddSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) Log::Info(LogLine("thread ", t, " line ", i));
    });
  }
  // Join first: lines is read without a lock below.
  for (auto& th : threads) th.join();
  Log::RemoveSink(sink);
  Log::SetStderr(true);
  ASSERT_EQ(lines.size(), 1600u);
  for (auto& l : lines) EXPECT_EQ(l.rfind("thread ", 0), 0u) << l;
}

}  // namespace
}  // namespace eng
