#!/usr/bin/env bash
# Runs every benchmark of a build folder. Each prints, per case, budget_ratio (the share of the
# 16.67 ms frame budget one iteration takes) and target (the ratio it must stay under), or its
# own ratio against a baseline measured in the same run.
set -euo pipefail
build=${1:-build/release}
mapfile -t benches < <(find "$build/bench" -type f -name '*_bench' -perm -u+x 2>/dev/null | sort)
[ ${#benches[@]} -gt 0 ] || { echo "no benchmarks in $build/bench"; exit 1; }
for b in "${benches[@]}"; do
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true
done
