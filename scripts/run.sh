#!/usr/bin/env bash
# Builds the organizer and starts it under Wine from its data folder run/ (RUN_DIR to choose
# another), which lives outside the build folder so that `make clean` keeps it. The folder is made
# once, as an installation makes it, and kept: a later run installs the new build over it, and the
# pages, config.ini and backups stay (see scripts/run-folder.sh). RUN_FRESH=1 (`make run-fresh`)
# deletes the folder first. Without a display it runs on a virtual one, saves a screenshot of the
# main window to $BUILD/run-screenshot.png and ends the program.
set -euo pipefail
cd "$(dirname "$0")/.."
B=$(realpath -m "${BUILD:-build}")
R=$(realpath -m "${RUN_DIR:-run}")
scripts/build.sh

export WINEPREFIX_OVERRIDE="$B/wine/run-pfx" WINE_FRESH=0
. scripts/wine-env.sh
. scripts/run-folder.sh
LC_NATIVE="$B/native"
driver="$B/win/lc-e2e-driver.exe"
title="Quarnel Labs Linkcellar"

# A Wine server an earlier run left (a run with a display keeps its server) is used as it is;
# only one this run started is ended with it.
ours=1
if [ -d "$WINEPREFIX/drive_c" ] && ! wineserver -p 2>/dev/null; then ours=0; fi
shown=0
if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
    shown=1
    lc_wine_setup
else
    LC_OWN_DISPLAY=1 lc_wine_setup
    if [ "$ours" = 1 ]; then trap lc_wine_teardown EXIT; else trap 'kill "$LC_XVFB_PID" 2>/dev/null || true' EXIT; fi
fi

# An organizer of an earlier run still open on the folder would answer this start in its place,
# and later save its own pages over the folder.
if [ "$ours" = 0 ] && wine "$driver" list-all 2>/dev/null | tr -d '\r' | grep -qF "|$title"; then
    echo "Linkcellar from an earlier 'make run' is still open: close it (or end it with" \
        "'WINEPREFIX=$WINEPREFIX wineserver -k'), then run 'make run' again" >&2
    exit 1
fi

if [ "${RUN_FRESH:-0}" = 1 ] && [ -e "$R" ]; then
    echo "Starting fresh: removing the data folder $R"
    rm -rf "$R"
fi

[ -e "$R/config.ini" ] && made="Using the data folder $R" || made="Making the data folder $R"
echo "$made"
lc_prepare_run_folder "$R" "$B/win/Linkcellar.exe" "$B/win/uninstall-linkcellar.exe" \
    "$WINEPREFIX/drive_c/users/$(id -un)"

if [ "$shown" = 1 ]; then
    echo "Starting Linkcellar from $R"
    wine "$R/Linkcellar.exe"
    exit 0
fi

shot="$B/run-screenshot.png"
wine "$R/Linkcellar.exe" </dev/null >/dev/null 2>&1 &
pid=$!
wine "$driver" wait-window "$title" 60 >/dev/null
sleep 1  # let the first paint settle before the picture is taken
read -r x y w h _ < <(wine "$driver" info "$title" | tr -d '\r')
[ "$x" -lt 0 ] && x=0
[ "$y" -lt 0 ] && y=0
import -window root -crop "${w}x${h}+${x}+${y}" +repage "$shot"
wine "$driver" close "$title" >/dev/null
wait "$pid" || true
echo "No display here: Linkcellar ran on a virtual display; its main window is in $shot"
