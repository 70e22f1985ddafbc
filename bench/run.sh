#!/bin/sh
# Builds and runs every benchmark of bench/ and prints one table of medians
# and ratios (see README.md, "Performance").
#   bench/run.sh            the full run (about a quarter of an hour)
#   bench/run.sh --quick    fewer rounds and sizes, for a smoke run
# Further options go to bench/harness.py (--skip-expand, --skip-build).
set -eu
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench
exec python3 bench/harness.py --micro build/bench/bench/rillo_bench "$@"
