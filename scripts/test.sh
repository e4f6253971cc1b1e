#!/usr/bin/env bash
# Builds everything and runs every kind of test: native unit tests, the same under AddressSanitizer
# and UndefinedBehaviorSanitizer, a bounded run of every fuzz target, the Windows tests under Wine and
# the end-to-end tests under Wine on a virtual display. Exit status 0 only when all pass.
set -uo pipefail
cd "$(dirname "$0")/.."
B=$(realpath -m "${BUILD:-build}")
export BUILD="$B"
jobs=$(nproc)
passed=0
failed=0
failures=()

step() {  # step NAME COMMAND...
    local name=$1
    shift
    echo "=== $name"
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        failures+=("$name")
        echo "=== FAILED: $name"
    fi
}

scripts/build.sh || { echo "build failed"; echo "0 passed, 1 failed"; exit 1; }

step "native unit tests" ctest --test-dir "$B/native" --output-on-failure -j "$jobs"

sanitized() {
    cmake -S . -B "$B/asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLC_SANITIZE=ON >/dev/null &&
        cmake --build "$B/asan" &&
        ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
            ctest --test-dir "$B/asan" --output-on-failure -j "$jobs"
}
step "unit tests under sanitizers" sanitized

fuzz() {
    CXX=clang++ CC=clang cmake -S . -B "$B/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLC_FUZZ=ON \
        >/dev/null && cmake --build "$B/fuzz" || return 1
    local ok=0 target name corpus
    for target in "$B"/fuzz/fuzz_*; do
        [ -x "$target" ] || continue
        name=$(basename "$target")
        name=${name#fuzz_}
        corpus="$B/fuzz/corpus/$name"
        mkdir -p "$corpus"
        seeds=()
        [ -d "tests/fuzz/seeds/$name" ] && seeds=("tests/fuzz/seeds/$name")
        echo "--- fuzz $name"
        if ! "$target" -runs="${LC_FUZZ_RUNS:-30000}" -max_total_time="${LC_FUZZ_SECONDS:-60}" -max_len=8192 \
                -timeout=10 -rss_limit_mb=2048 "$corpus" "${seeds[@]}" >"$B/fuzz/$name.log" 2>&1; then
            tail -n 40 "$B/fuzz/$name.log"
            ok=1
        else
            grep -E '^Done|stat::number_of_executed_units' "$B/fuzz/$name.log" | tail -n 1
        fi
    done
    return $ok
}
step "fuzz targets" fuzz

. scripts/wine-env.sh
LC_OWN_DISPLAY=1 lc_wine_setup
trap lc_wine_teardown EXIT

step "windows tests under Wine" ctest --test-dir "$B/win" --output-on-failure --timeout 300
step "end-to-end tests under Wine" python3 tests/e2e/run.py --build "$B/win" --out "$B/e2e"

echo
echo "Test steps: $passed passed, $failed failed"
for f in "${failures[@]}"; do echo "  failed: $f"; done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
