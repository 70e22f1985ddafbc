#!/usr/bin/env bash
# Builds the fuzz preset and runs every target for a bounded time, in parallel;
# fails when any target finds a crash, a leak, a timeout or a violated
# property. FUZZ_SECONDS (default 60) is the time per target, FUZZ_JOBS
# (default 4) how many run at once; extra arguments go to every target.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-4}
build=build/fuzz

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

corpus=$build/corpus
findings=$build/findings
logs=$build/logs
mkdir -p "$corpus" "$findings" "$logs"
python3 fuzz/make_seeds.py "$corpus"
"$build/fuzz/wire_seeds" "$corpus/lexer" "$corpus/decoder"

targets=()
for bin in "$build"/fuzz/fuzz_*; do
  [ -x "$bin" ] && targets+=("$(basename "$bin")")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets built" >&2; exit 1; }

run_one() {
  local name=$1; shift
  local short=${name#fuzz_}
  mkdir -p "$corpus/$short"
  local seeds=() own=(-max_len=16384)
  [ -d "fuzz/seeds/$short" ] && seeds+=("fuzz/seeds/$short")
  case $short in
    lexer | macros) own+=(-dict=fuzz/rust.dict) ;;
    # Its seeds are a few bytes long, and libFuzzer's limit on the length
    # grows from the longest input so far: left alone it stays at a dozen
    # bytes (a handful of tree-building steps) for hours, in fork mode above all.
    trees) own=(-max_len=2048 -len_control=0) ;;
  esac
  "$build/fuzz/$name" "$corpus/$short" "${seeds[@]}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/$short-" "${own[@]}" "$@" \
    >"$logs/$short.log" 2>&1
}

status=0
pids=()
for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  run_one "$name" "$@" &
  pids+=("$!:$name")
done
for entry in "${pids[@]}"; do
  pid=${entry%%:*}; name=${entry#*:}
  if wait "$pid"; then
    # The final statistics, or in fork mode the last progress line's count.
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$logs/${name#fuzz_}.log" | grep -o '[0-9]*$' ||
      grep -o '^#[0-9]*' "$logs/${name#fuzz_}.log" | tail -n 1 | tr -d '#' || true)
    echo "$name: clean, ${runs:-?} executions"
  else
    status=1
    echo "$name: FINDING (log $logs/${name#fuzz_}.log)" >&2
    grep -E 'ERROR|property violated|SUMMARY|Test unit written' "$logs/${name#fuzz_}.log" | head -20 >&2 || true
  fi
done
exit $status
