// The benchmarks' main: Google Benchmark's console output, except that ratio counters (made
// with kIsRate | kInvert so the library divides the measured time by the budget) print as the
// plain numbers they are, not as times.

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Tabular, so that each counter has its column; no colour, so that logs stay readable.
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> plain(runs);
    for (Run& run : plain) {
      for (auto& [name, counter] : run.counters) {
        if (counter.flags & benchmark::Counter::kInvert)
          counter.flags = benchmark::Counter::kDefaults;
      }
    }
    ConsoleReporter::ReportRuns(plain);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
