// The game's start as a whole process: from starting the program to its exit after drawing one
// headless frame, library loading and the main scene's set-up included, within 50 ms (3 frames
// of the budget). A returning player's start: the data folder is kept from the warm-up run.
// `--version` alone is timed beside it, the cost of starting the program at all.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/budget.h"
#include "engine/io/temp_folder.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kStartTargetSeconds = 0.050;

// Seconds from spawning the game with these arguments to its exit; negative when it did not
// start or did not exit with 0.
double RunGame(const std::vector<std::string>& arguments) {
  std::vector<std::string> words{TL_GAME_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  const Clock::time_point start = Clock::now();
  pid_t child = 0;
  const int failed = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (failed) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

void BM_StartToFirstFrame(benchmark::State& state) {
  eng::TempFolder data;
  const std::vector<std::string> firstFrame{"--headless", "--frames",   "1",        "--seed",
                                            "1",          "--data-dir", data.path()};
  const std::vector<std::string> version{"--version"};
  if (RunGame(firstFrame) < 0) {
    state.SkipWithError(TL_GAME_PROGRAM " --headless --frames 1 did not exit with 0");
    return;
  }
  double versionSeconds = 0;
  for (auto _ : state) {
    const double seconds = RunGame(firstFrame);
    const double floor = RunGame(version);
    if (seconds < 0 || floor < 0) {
      state.SkipWithError("a run of the game failed");
      return;
    }
    state.SetIterationTime(seconds);
    versionSeconds += floor;
  }
  state.counters["version_ratio"] =
      versionSeconds / static_cast<double>(state.iterations()) / bench::kFrameBudgetSeconds;
  bench::ReportFrameBudget(state, kStartTargetSeconds / bench::kFrameBudgetSeconds);
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
