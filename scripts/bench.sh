#!/usr/bin/env bash
# Builds the native tree in release mode and runs every benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
B=$(realpath -m "${BUILD:-build}")
cmake -S . -B "$B/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$B/bench"
shopt -s nullglob
ran=0
for b in "$B"/bench/bench_*; do
    [ -x "$b" ] || continue
    echo "=== $(basename "$b")"
    "$b" --benchmark_counters_tabular=true
    ran=1
done
[ "$ran" = 1 ] || echo "no benchmarks built"
