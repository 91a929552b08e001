#!/usr/bin/env bash
# Runs every libFuzzer program of the fuzz build (fuzz/) for FUZZ_SECONDS seconds each
# (default 60), each on a corpus seeded at run time from the shipped content and the scenario
# scripts, so nothing of content/ is copied into the repository. An input that crashes a
# harness is copied to fuzz/regressions/<harness>/ (ctest replays it from then on) and the run
# fails once every harness has had its turn.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
build=build/fuzz
work=${FUZZ_WORK:-$build/fuzz-work}
harnesses=(template scene special script settings promotion config push analytics room)

# Copies files into a corpus folder under names made from their paths (scenarios share names).
seed_from() {
  local corpus=$1
  shift
  for file in "$@"; do cp "$file" "$corpus/$(echo "$file" | tr '/' '_')"; done
}

seed() {
  local harness=$1 corpus=$work/corpus/$1
  mkdir -p "$corpus"
  case $harness in
    template) seed_from "$corpus" content/Level/*.json content/SpecialLevel/*.json ;;
    scene) seed_from "$corpus" content/Main.json ;;
    special) seed_from "$corpus" content/SpecialLevel.json ;;
    script) mapfile -t scripts < <(find tests/scenarios -name '*.json' | sort)
            seed_from "$corpus" "${scripts[@]}" ;;
    settings)
      # A store as the game writes it, with the keys the game keeps (made anew on every run).
      rm -f "$corpus/store.db"
      python3 - "$corpus/store.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value BLOB) WITHOUT ROWID")
db.execute("PRAGMA user_version = 1")
db.executemany("INSERT INTO prefs VALUES (?, ?)",
               [("LastLevelKey", 57), ("CurrentLevelKey", 12), ("SoundKey", 1),
                ("adsInfor0", '{"id": 3}'), ("Volume", 0.5)])
db.commit()
PY
      ;;
    promotion)
      # Documents as the backend sends them: the scenarios' own, and the forms the format allows.
      grep -ho '"ad_inhouse": *"[^"]*"' tests/scenarios/services/*.json | sed 's/^"ad_inhouse": *"//; s/"$//' |
        while IFS= read -r line; do printf '%s' "$line" >"$corpus/scenario_$(printf '%s' "$line" | md5sum | cut -c1-12)"; done
      printf '%s' '7-V7-G7-Seven;8-V8-G8-Eight' >"$corpus/two"
      printf '%s' ' +12 -http://a/v.mp4-https://b/s?id=1-Twelve-extra' >"$corpus/spaces_and_extra"
      ;;
    # Answers, lines and records as the services' tests write them, made on the spot.
    config)
      printf '%s' '{"adduration": "30", "ad_inhouse": "", "colour": "red"}' >"$corpus/values.json"
      printf '%s' '{"adduration": 30}' >"$corpus/number.json"
      printf '%s' '120' >"$corpus/retry_after.txt"
      ;;
    push)
      printf '%s\n' '{"message": {"from": "/topics/news", "notification": {"title": "Hi", "body": "New levels"}, "link": "https://maker.example/news", "data": {"level": "12"}}}' \
        '{"token": "refreshed-token-0042"}' >"$corpus/lines.jsonl"
      ;;
    analytics)
      printf '%s\n' '{"client":"analytics","install":"feed","kind":"event","name":"LevelLoaded_07","seq":1}' \
        '{"client":"attribution","install":"feed","kind":"pushToken","seq":2,"token":"t0"}' \
        >"$corpus/record.jsonl"
      ;;
    room)
      # Rooms as their unpacked bytes (the harness packs them into links itself): the smallest
      # room, a gem with a wall, and one with the settings and a held solution.
      python3 - "$corpus" <<'PY'
import os, sys
def varint(v):
    out = bytearray()
    while v >= 0x80:
        out.append((v & 0x7f) | 0x80)
        v >>= 7
    out.append(v)
    return bytes(out)
def signed(v):
    return varint((v << 1) ^ (v >> 63) if v < 0 else v << 1)
def head(flags=0, extra=b""):
    return bytes([flags]) + extra + b"".join(signed(v) for v in (0, -660, 0, -540))
gem = varint(3) + varint(1) + signed(0) + signed(300)
wall = varint(0) + varint(3) + signed(-100) + signed(0) + signed(250) + signed(60)
path = varint(2) + signed(0) + signed(-540) + varint(0) + signed(0) + signed(300) + varint(51)
rooms = {"gem": head() + varint(1) + gem,
         "gem_wall": head() + varint(2) + gem + wall,
         "settings": bytes([1 | 2 | 16, 4]) + b"".join(signed(v) for v in (0, -660, 0, -540, 4500))
                     + path + varint(1) + gem}
for name, data in rooms.items():
    with open(os.path.join(sys.argv[1], name), "wb") as f:
        f.write(data)
PY
      ;;
  esac
  # What once crashed a harness is where its search starts again.
  if compgen -G "fuzz/regressions/$harness/*" >/dev/null; then
    find "fuzz/regressions/$harness" -type f ! -name README.md -exec cp {} "$corpus/" \;
  fi
}

# Caches of templates, sprites and sounds live for the whole process by design: leak checks
# would report them, not faults. Undefined behaviour stops the run like a crash.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

# One harness's run; its exit status says whether it crashed.
fuzz_one() {
  local harness=$1 crashes=$work/crashes/$1
  mkdir -p "$crashes"
  "$build/fuzz/fuzz_$harness" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$crashes/" "$work/corpus/$harness" \
    >"$work/$harness.log" 2>&1
}

# The harnesses run side by side, as many at a time as there are cores (FUZZ_JOBS).
jobs=${FUZZ_JOBS:-$(nproc)}
declare -A pids
for harness in "${harnesses[@]}"; do
  seed "$harness"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "fuzzing $harness for $seconds s"
  fuzz_one "$harness" &
  pids[$harness]=$!
done

failed=()
for harness in "${harnesses[@]}"; do
  if ! wait "${pids[$harness]}"; then
    tail -n 60 "$work/$harness.log"
    mkdir -p "fuzz/regressions/$harness"
    find "$work/crashes/$harness" -type f -exec cp {} "fuzz/regressions/$harness/" \;
    failed+=("$harness")
  fi
  echo "$harness: $(grep -E "^stat::number_of_executed_units|^Done" "$work/$harness.log" | tr '\n' ' ' || true)"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found crashes in: ${failed[*]} (inputs copied to fuzz/regressions/)"
  exit 1
fi
echo "fuzzing: no crashes in ${harnesses[*]}"
