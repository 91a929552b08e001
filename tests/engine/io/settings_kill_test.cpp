// A writer process is killed at random instants while it writes the store; after every kill
// the store must open and hold every value whose write had returned.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "engine/io/settings_store.h"
#include "engine/io/temp_folder.h"
#include "tests/engine/io/log_capture.h"

namespace eng {
namespace {

std::string ValueKey(int value) {
  std::string key = "v";
  key += std::to_string(value);  // not "v" + ...: GCC 12 -O3 warns falsely (-Wrestrict) on it
  return key;
}

// The child: continue from the stored counter; after each returned write, tell the parent
// which value is now durable.
[[noreturn]] void WriteForever(const std::string& file, int ackFd) {
  SettingsStore store(SettingsStoreDef{file, 2000});
  for (int value = store.GetInt("counter", 0) + 1;; ++value) {
    if (!store.SetString(ValueKey(value), std::to_string(value))) _exit(2);
    if (!store.SetInt("counter", value)) _exit(3);
    if (write(ackFd, &value, sizeof value) != sizeof value) _exit(4);
  }
}

// Reads acknowledgements until the pipe closes; returns the last one (or fallback).
int LastAcknowledged(int fd, int fallback) {
  int last = fallback;
  int value = 0;
  while (read(fd, &value, sizeof value) == sizeof value) last = value;
  return last;
}

TEST(SettingsKillTest, EveryReturnedWriteSurvivesSigkill) {
  TempFolder folder;
  std::string file = folder.File("settings.db");
  LogCapture log;
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> lifetimeMicros(0, 15000);

  int stored = 0;  // the counter the last round left in the store
  int total = 0;
  for (int round = 0; round < 200; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteForever(file, fds[1]);
    }
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(lifetimeMicros(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, status " << status;
    int durable = LastAcknowledged(fds[0], stored);
    close(fds[0]);

    SettingsStore store(SettingsStoreDef{file, 2000});
    ASSERT_TRUE(store.isOpen()) << "round " << round;
    int counter = store.GetInt("counter", 0);
    // At most one counter write beyond the last acknowledgement may have landed before the kill.
    ASSERT_GE(counter, durable) << "round " << round;
    ASSERT_LE(counter, durable + 1) << "round " << round;
    // Each counter is written after its value, so every value up to it must be there.
    for (int value = stored + 1; value <= counter; ++value) {
      ASSERT_EQ(store.GetString(ValueKey(value)), std::to_string(value)) << "round " << round;
    }
    stored = counter;
    total = durable;
  }
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

  // Later kills must not have damaged what earlier rounds wrote.
  SettingsStore store(SettingsStoreDef{file, 2000});
  for (int value = 1; value <= stored; ++value) {
    ASSERT_EQ(store.GetString(ValueKey(value)), std::to_string(value));
  }
  std::printf("%d values acknowledged, %d stored across 200 kills\n", total, stored);
}

// The child for values written together: the frontier and the level in play always move as one.
[[noreturn]] void WritePairsForever(const std::string& file) {
  SettingsStore store(SettingsStoreDef{file, 2000});
  for (int value = store.GetInt("LastLevelKey", 0) + 1;; ++value) {
    if (!store.SetInts({{"LastLevelKey", value}, {"CurrentLevelKey", value}})) _exit(2);
  }
}

TEST(SettingsKillTest, ValuesWrittenTogetherSurviveSigkillAllOrNone) {
  TempFolder folder;
  std::string file = folder.File("settings.db");
  LogCapture log;
  std::mt19937 random(20261224);
  std::uniform_int_distribution<int> lifetimeMicros(0, 15000);
  int last = 0;
  for (int round = 0; round < 200; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) WritePairsForever(file);
    std::this_thread::sleep_for(std::chrono::microseconds(lifetimeMicros(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, status " << status;

    SettingsStore store(SettingsStoreDef{file, 2000});
    ASSERT_TRUE(store.isOpen()) << "round " << round;
    int frontier = store.GetInt("LastLevelKey", 0);
    ASSERT_EQ(store.GetInt("CurrentLevelKey", 0), frontier) << "a torn write in round " << round;
    ASSERT_GE(frontier, last) << "round " << round;
    last = frontier;
  }
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
}  // namespace eng
