#!/usr/bin/env bash
# Builds the organizer, prepares a fresh data folder build/run/ the way an installation would (the
# marker-free copy of the program, config.ini and page01.ini from the resource pack) and starts it
# under Wine. Without a display it runs on a virtual one, saves a screenshot and ends the program.
set -euo pipefail
cd "$(dirname "$0")/.."
B=$(realpath -m "${BUILD:-build}")
scripts/build.sh
R="$B/run"
rm -rf "$R"
mkdir -p "$R/Backup"
"$B/native/lc-pack" clear-marker "$B/win/Linkcellar.exe" "$R/Linkcellar.exe" >/dev/null
"$B/native/lc-pack" extract --dir resources/pack --entry 3 --out "$R/config.ini"
"$B/native/lc-pack" extract --dir resources/pack --entry 4 --out "$R/page01.ini"

export WINEPREFIX_OVERRIDE="$B/wine/run-pfx" WINE_FRESH=0
. scripts/wine-env.sh
if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
    lc_wine_setup
    echo "Starting Linkcellar from $R"
    wine "$R/Linkcellar.exe"
    exit 0
fi

LC_OWN_DISPLAY=1 lc_wine_setup
trap lc_wine_teardown EXIT
title="Quarnel Labs Linkcellar"
wine "$R/Linkcellar.exe" </dev/null >/dev/null 2>&1 &
pid=$!
wine "$B/win/lc-e2e-driver.exe" wait-window "$title" 60 >/dev/null
sleep 1  # let the first paint settle before the picture is taken
read -r x y w h _ < <(wine "$B/win/lc-e2e-driver.exe" info "$title" | tr -d '\r')
[ "$x" -lt 0 ] && x=0
[ "$y" -lt 0 ] && y=0
import -window root -crop "${w}x${h}+${x}+${y}" +repage "$R/screenshot.png"
wine "$B/win/lc-e2e-driver.exe" close "$title" >/dev/null
wait "$pid" || true
echo "No display here: Linkcellar ran on a virtual display; its main window is in $R/screenshot.png"
