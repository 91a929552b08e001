// One durable settings write against the floor any durable write pays: writing a few bytes to
// a file and fsyncing it. Both run interleaved in the same loop, in the same folder (the
// working directory, so on the disk the game's data would be on), and the counter "ratio"
// is settings write time over bare write time; the target is 1.5.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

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

}  // namespace
