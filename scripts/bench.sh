#!/usr/bin/env bash
# Builds the native tree in release mode and runs every benchmark; with the Windows build there,
# also the start-up of the real program, the find dialog and one edit at 200,000 items
# (bench/wine/), the soak run (LC_SOAK_SECONDS, LC_SOAK_SEED) and the memory per item under Wine.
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

# Start-up of the real program under Wine, when the Windows build is there.
if [ -x "$B/win/Linkcellar.exe" ] || [ -f "$B/win/Linkcellar.exe" ]; then
    echo "=== start-up under Wine"
    export WINEPREFIX_OVERRIDE="$B/wine/bench-pfx" WINE_FRESH=0
    . scripts/wine-env.sh
    LC_OWN_DISPLAY=1 lc_wine_setup
    trap lc_wine_teardown EXIT
    python3 bench/startup_wine.py "$B/win" "$B/bench/startup"
    if [ -f "$B/win/bench-find_typing.exe" ]; then
        echo "=== first letter typed into find under Wine"
        wine "$B/win/bench-find_typing.exe" </dev/null 2>&1 | tr -d '\r'
    fi
    if [ -f "$B/win/bench-edit.exe" ]; then
        echo "=== one edit and its undo at 200,000 items under Wine"
        wine "$B/win/bench-edit.exe" </dev/null 2>&1 | tr -d '\r'
    fi
    echo "=== server requests under Wine"
    python3 bench/server_requests_wine.py "$B/win" "$B/bench/requests"
    echo "=== soak run under Wine"
    python3 bench/soak_wine.py "$B/win" "$B/bench/soak-run"
    echo "=== memory per item under Wine"
    python3 bench/memory_wine.py "$B/win" "$B/bench/memory"
fi
