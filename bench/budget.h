#pragma once
// Benchmarks report how much of the 16.67 ms frame budget (60 frames a second) one iteration
// takes, as the counter "budget_ratio" (0.05 = 5 % of a frame), the target as "target", and
// the one over the other as "of_target" (at most 1 where the target is met).

#include <benchmark/benchmark.h>

namespace bench {

constexpr double kFrameBudgetSeconds = 1.0 / 60.0;

/// Sets budget_ratio from the iteration's mean wall time, and the target ratio for the reader.
inline void ReportFrameBudget(benchmark::State& state, double targetRatio) {
  state.counters["budget_ratio"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kFrameBudgetSeconds,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["target"] = targetRatio;
  state.counters["of_target"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFrameBudgetSeconds * targetRatio,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/// Sets times_peer, how many times a peer engine's frame rate one iteration (a frame) runs at,
/// from the wall time of the whole loop; and times_target, the speed it must reach.
inline void ReportTimesPeer(benchmark::State& state, double loopSeconds, double peerFramesPerSecond,
                            double timesTarget) {
  double framesPerSecond =
      loopSeconds > 0 ? static_cast<double>(state.iterations()) / loopSeconds : 0;
  state.counters["times_peer"] = framesPerSecond / peerFramesPerSecond;
  state.counters["times_target"] = timesTarget;
}

}  // namespace bench
