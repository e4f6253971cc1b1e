#!/usr/bin/env bash
# Builds everything and runs every kind of test: native unit tests, the same under AddressSanitizer
# and UndefinedBehaviorSanitizer, a fixed number of runs of every fuzz target, the Windows tests
# under Wine and the end-to-end tests under Wine on a virtual display. Exit status 0 only when all
# pass.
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

step "fuzz targets" scripts/fuzz.sh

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
