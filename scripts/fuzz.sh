#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, with AddressSanitizer and UndefinedBehaviorSanitizer) and runs
# each for a fixed number of executions over the corpus kept in tests/fuzz/corpus and the hand-made
# seeds in tests/fuzz/seeds. What a run finds is kept under the build folder; --grow merges the
# inputs that reach new code into tests/fuzz/corpus, to be committed.
#   LC_FUZZ_RUNS   executions per target (default 200000)
#   LC_FUZZ_JOBS   targets run at the same time (default 2)
set -uo pipefail
cd "$(dirname "$0")/.."
B=$(realpath -m "${BUILD:-build}")
grow=0
[ "${1:-}" = "--grow" ] && grow=1
runs=${LC_FUZZ_RUNS:-200000}
jobs=${LC_FUZZ_JOBS:-2}

CXX=clang++ CC=clang cmake -S . -B "$B/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLC_FUZZ=ON \
    >/dev/null && cmake --build "$B/fuzz" || exit 1

run_one() {  # run_one TARGET: one line of result; status 1 when the target failed
    local target=$1 name found kept seeds
    name=$(basename "$target")
    name=${name#fuzz_}
    found="$B/fuzz/corpus/$name"
    kept="tests/fuzz/corpus/$name"
    mkdir -p "$found" "$kept"
    seeds=()
    [ -d "tests/fuzz/seeds/$name" ] && seeds=("tests/fuzz/seeds/$name")
    local start=$SECONDS
    if ! "$target" -runs="$runs" -max_len=8192 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
            "$found" "$kept" "${seeds[@]}" >"$B/fuzz/$name.log" 2>&1; then
        echo "--- fuzz $name FAILED (log: $B/fuzz/$name.log)"
        tail -n 40 "$B/fuzz/$name.log"
        return 1
    fi
    echo "--- fuzz $name: $(grep -E 'stat::number_of_executed_units' "$B/fuzz/$name.log" | awk '{print $2}') runs" \
        "in $((SECONDS - start)) s"
    if [ "$grow" = 1 ]; then
        "$target" -merge=1 -max_len=8192 -timeout=10 "$kept" "$found" >"$B/fuzz/$name.merge.log" 2>&1 ||
            { echo "--- merge of $name failed"; return 1; }
        echo "    corpus $kept: $(find "$kept" -type f | wc -l) files"
    fi
}
export -f run_one
export B runs grow

shopt -s nullglob
targets=()
for t in "$B"/fuzz/fuzz_*; do [ -x "$t" ] && targets+=("$t"); done
[ "${#targets[@]}" -gt 0 ] || { echo "no fuzz targets built"; exit 1; }
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$1"' _ {}
