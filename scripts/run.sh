#!/usr/bin/env bash
# Builds the organizer, prepares a fresh data folder build/run/ the way an installation leaves it (the
# marker-free copy of the program, config.ini, page01.ini with the browser links of the Wine user, the
# backup folder) through the installer's own code, and starts it under Wine. Without a display it runs
# on a virtual one, saves a screenshot and ends the program.
set -euo pipefail
cd "$(dirname "$0")/.."
B=$(realpath -m "${BUILD:-build}")
scripts/build.sh
R="$B/run"

export WINEPREFIX_OVERRIDE="$B/wine/run-pfx" WINE_FRESH=0
. scripts/wine-env.sh
shown=0
if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
    shown=1
    lc_wine_setup
else
    LC_OWN_DISPLAY=1 lc_wine_setup
    trap lc_wine_teardown EXIT
fi

# The pack's default files, then what installing for the prefix's user makes of them.
rm -rf "$R"
packed=$(mktemp -d)
"$B/native/lc-pack" extract --dir resources/pack --entry 3 --out "$packed/config.ini"
"$B/native/lc-pack" extract --dir resources/pack --entry 4 --out "$packed/page01.ini"
"$B/native/linkcellar-tool" install-data "$R" "$B/win/Linkcellar.exe" "$packed/config.ini" "$packed/page01.ini" \
    "$WINEPREFIX/drive_c/users/$(id -un)"
rm -rf "$packed"

if [ "$shown" = 1 ]; then
    echo "Starting Linkcellar from $R"
    wine "$R/Linkcellar.exe"
    exit 0
fi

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
