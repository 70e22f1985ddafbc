#!/bin/sh
# Builds and runs every benchmark of bench/ and prints one table of medians
# and ratios (see README.md, "Performance").
#   bench/run.sh            the full run (about half an hour): the core, the
#                           expansion rows (N = 200, 2000, 20000 with peak RSS,
#                           the 2.5 M-statement body) and the build cost
#   bench/run.sh --quick    fewer rounds and sizes, for a smoke run
# Further options go to bench/harness.py (--skip-expand, --skip-build, and
# --only 2000,20000,body for those expansion rows alone).
set -eu
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench
exec python3 bench/harness.py --micro build/bench/bench/rillo_bench "$@"
