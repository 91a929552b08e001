#pragma once
// Benchmarks report how much of the 16.67 ms frame budget (60 frames a second) one iteration
// takes, as the counter "budget_ratio" (0.05 = 5 % of a frame), and the target as "target".

#include <benchmark/benchmark.h>

namespace bench {

constexpr double kFrameBudgetSeconds = 1.0 / 60.0;

/// Sets budget_ratio from the iteration's mean wall time, and the target ratio for the reader.
inline void ReportFrameBudget(benchmark::State& state, double targetRatio) {
  state.counters["budget_ratio"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kFrameBudgetSeconds,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["target"] = targetRatio;
}

}  // namespace bench
