// One durable settings write against the floor any durable write pays: writing a few bytes to
// a file and fsyncing it. Both run interleaved in the same loop, in the same folder (the
// working directory, so on the disk the game's data would be on), and the counter "ratio"
// is settings write time over bare write time; the target is 1.5.
//
// And the write that meets another process's write lock: how much of a frame the caller gives
// it before it is kept for the retries ("budget_ratio"; the target is half a frame).

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/budget.h"
#include "engine/core/log.h"
#include "engine/io/settings_store.h"
#include "engine/io/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_DurableSettingsWriteVsBareFsync(benchmark::State& state) {
  eng::TempFolder folder(".");
  eng::SettingsStore store(eng::SettingsStoreDef{folder.File("settings.db")});
  int fd = ::open(folder.File("bare.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!store.isOpen() || fd < 0) {
    state.SkipWithError("cannot open the files");
    return;
  }
  double settingsSeconds = 0;
  double bareSeconds = 0;
  int value = 0;
  for (auto _ : state) {
    ++value;
    auto start = Clock::now();
    bool written = store.SetInt("LastLevelKey", value);
    double settings = SecondsSince(start);

    start = Clock::now();
    bool bare = ::pwrite(fd, &value, sizeof value, 0) == sizeof value && ::fsync(fd) == 0;
    double bareOne = SecondsSince(start);
    if (!written || !bare) {
      state.SkipWithError("a write failed");
      break;
    }
    state.SetIterationTime(settings);
    settingsSeconds += settings;
    bareSeconds += bareOne;
  }
  ::close(fd);
  double n = static_cast<double>(state.iterations());
  state.counters["settings_us"] = settingsSeconds / n * 1e6;
  state.counters["bare_fsync_us"] = bareSeconds / n * 1e6;
  state.counters["ratio"] = settingsSeconds / bareSeconds;
  state.counters["target"] = 1.5;
}

// The disk is shared with whatever else runs: the median of five runs is the number to read.
BENCHMARK(BM_DurableSettingsWriteVsBareFsync)
    ->UseManualTime()
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A child process that takes the file's write lock and holds it until it is killed.
pid_t HoldWriteLock(const std::string& file) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  pid_t child = ::fork();
  if (child == 0) {
    sqlite3* db = nullptr;
    bool locked = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (::write(ready[1], locked ? "1" : "0", 1) != 1 || !locked) _exit(1);
    while (true) ::pause();
  }
  char byte = '0';
  bool locked = child > 0 && ::read(ready[0], &byte, 1) == 1 && byte == '1';
  ::close(ready[0]);
  ::close(ready[1]);
  if (child > 0 && !locked) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
  }
  return child;
}

void BM_WriteThatMeetsAnotherProcesssLock(benchmark::State& state) {
  eng::TempFolder folder(".");
  std::string file = folder.File("settings.db");
  { eng::SettingsStore(eng::SettingsStoreDef{file}).SetInt("LastLevelKey", 3); }
  pid_t holder = HoldWriteLock(file);
  if (holder < 0) {
    state.SkipWithError("cannot hold the write lock");
    return;
  }
  // Each store gives up its last retry at once: the lock outlives them all.
  eng::SettingsStoreDef def{file};
  def.retryBusyTimeoutMs = 0;
  eng::Log::SetStderr(false);
  double seconds = 0;
  int value = 3;
  for (auto _ : state) {
    state.PauseTiming();
    auto store = std::make_unique<eng::SettingsStore>(def);
    state.ResumeTiming();
    auto start = Clock::now();
    bool kept = store->SetInt("LastLevelKey", ++value);
    double one = SecondsSince(start);
    state.SetIterationTime(one);
    seconds += one;
    state.PauseTiming();
    store.reset();
    state.ResumeTiming();
    if (!kept) {
      state.SkipWithError("the write was refused");
      break;
    }
  }
  eng::Log::SetStderr(true);
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  state.counters["budget_ratio"] =
      seconds / static_cast<double>(state.iterations()) / bench::kFrameBudgetSeconds;
  state.counters["target"] = 0.5;
}

BENCHMARK(BM_WriteThatMeetsAnotherProcesssLock)->UseManualTime()->Iterations(50);

}  // namespace
