#!/bin/sh
# The stack each nesting level costs the core (stack_per_level.cpp), built
# with g++ at -O1 (build.rs's flag for cargo's default proc-macro builds) and
# at -O0. Usage: bench/stack/run.sh [LOW HIGH], two nesting depths.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${TMPDIR:-/tmp}/rillo-stack.$$
mkdir -p "$out"
trap 'rm -rf "$out"' EXIT
for opt in -O1 -O0; do
  for src in $(find "$root/src" -name '*.cpp' | sort) "$here/stack_per_level.cpp"; do
    echo "${CXX:-g++} -std=c++20 $opt -I$root/src -c $src -o $out/$(echo "$src" | tr / _)$opt.o"
  done | xargs -P "${JOBS:-4}" -I{} sh -c '{}'
  ${CXX:-g++} "$out"/*$opt.o -o "$out/stack$opt" -lpthread
  echo "== $opt"
  "$out/stack$opt" "$@"
done
