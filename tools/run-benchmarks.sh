#!/usr/bin/env bash
# Runs every benchmark of a build folder. Each prints, per case, budget_ratio (the share of the
# 16.67 ms frame budget one iteration takes), target (the ratio it must stay under) and
# of_target (the one over the other, at most 1 where the target is met), or its own ratio
# against a baseline measured in the same run; the peer-engine frames also times_peer (how many
# times the peer's frame rate) beside times_target.
#
# Then, where the shared peer scripts are found (TL_PEERS, ../shared/peers beside the checkout
# by default) and Godot 3 is installed, both scripts run side by side with ours and print their
# ratios against the target of ten times the peer.
set -euo pipefail
build=${1:-build/release}
mapfile -t benches < <(find "$build/bench" -type f -name '*_bench' -perm -u+x 2>/dev/null | sort)
[ ${#benches[@]} -gt 0 ] || { echo "no benchmarks in $build/bench"; exit 1; }
for b in "${benches[@]}"; do
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true
done

peers=${TL_PEERS:-$(pwd)/../shared/peers}
if [ ! -x "$peers/hazard/run-hazard-peer.sh" ] || ! command -v godot3-server >/dev/null; then
  echo "== peers: skipped (no $peers/hazard/run-hazard-peer.sh or no godot3-server)"
  exit 0
fi
peer() {
  local name=$1
  shift
  local line times
  line=$("$@" 2>&1 | tail -1) || true
  times=$(grep -o 'speed [0-9.]*x' <<<"$line" | grep -o '[0-9.]*' | head -1) || true
  if [ -z "$times" ]; then
    echo "$name: failed: $line"
    return
  fi
  echo "$name: $line; target 10x, of_target $(awk -v t="$times" 'BEGIN{printf "%.2f", 10 / t}')"
}
# The scripts compile with the checkout's root as their only include path; every engine
# library's include/ folder is added through the compiler's own variable.
CPLUS_INCLUDE_PATH=$(find "$(pwd)/engine" -type d -name include -prune | paste -sd:)
export CPLUS_INCLUDE_PATH
echo "== peers (of_target at most 1 where the target is met)"
peer "hazard frame, default size" "$peers/hazard/run-hazard-peer.sh"
peer "hazard frame, 1,000 walls and 96 saws" "$peers/hazard/run-hazard-peer.sh" --walls 1000 --saws 96
peer "synthetic frame, the script's 300 walls (the 10x target at 3,000 is physics_bench's)" "$peers/run-godot-peer.sh"
