#!/usr/bin/env bash
# Runs every benchmark of a build folder; each prints its ratio to the 16.67 ms frame budget
# (or to its baseline) as a counter column.
set -euo pipefail
build=${1:-build/release}
found=0
for b in "$build"/bench/*_bench; do
  [ -x "$b" ] || continue
  found=1
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true
done
[ $found -eq 1 ] || { echo "no benchmarks in $build/bench"; exit 1; }
