/*
 * Checks that LogFile writes each log entry to disk at once with a time and level, stops when
 * destroyed, and moves an earlier file to ".1" when a new one opens.
 */
#include "engine/io/log_file.h"

#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/temp_folder.h"

namespace eng {
namespace {

std::vector<std::string> Lines(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(LogFileTest, OneFlushedLinePerEntryWithTimeAndLevel) {
  TempFolder folder;
  std::string file = folder.File("tinderloft.log");
  Log::SetStderr(false);
  {
    LogFile log(file);
    ASSERT_TRUE(log.isOpen());
    Log::Info("level 12 loaded");
    Log::Error("content/Level/lv12.json: Trap: expected a number");
    // Flushed per line: readable while the file is still open.
    auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 2u);
    std::regex stamp(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )");
    EXPECT_TRUE(std::regex_search(lines[0], stamp)) << lines[0];
    // The stamp takes 24 characters: 10 for the date, a space, 12 for the time with milliseconds,
    // and a space.
    EXPECT_EQ(lines[0].substr(24), "[info] level 12 loaded");
    EXPECT_EQ(lines[1].substr(24), "[error] content/Level/lv12.json: Trap: expected a number");
  }
  Log::Info("after the file closed");
  // Still two lines: a destroyed LogFile must no longer receive entries.
  EXPECT_EQ(Lines(file).size(), 2u);

  // The next run starts a new file and keeps the previous one.
  {
    LogFile log(file);
    Log::Info("second run");
  }
  // Stderr output is a global switch, so it is turned back on for later tests.
  Log::SetStderr(true);
  EXPECT_EQ(Lines(file).size(), 1u);
  EXPECT_EQ(Lines(file + ".1").size(), 2u);
}

}  // namespace
}  // namespace eng
