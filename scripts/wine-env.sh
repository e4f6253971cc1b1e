# Sourced by the test and run scripts: a fresh 32-bit Wine prefix with the program's fonts, and a
# virtual X display when none is given. Needs B (the build folder) and sets WINEPREFIX and DISPLAY.
export WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
: "${WINE_FRESH:=1}"
export WINEPREFIX="${WINEPREFIX_OVERRIDE:-$B/wine/pfx}"

lc_start_xvfb() {
    local n
    for n in $(seq 90 140); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        LC_XVFB_PID=$!
        export DISPLAY=":$n"
        local i
        # Two runs starting at once can pick the same number: the one whose server died lost it and
        # must not talk to the other's display.
        for i in $(seq 1 100); do
            kill -0 "$LC_XVFB_PID" 2>/dev/null || break
            if xdotool getdisplaygeometry >/dev/null 2>&1; then
                [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$LC_XVFB_PID" ] && return 0
                break
            fi
            sleep 0.1
        done
        kill "$LC_XVFB_PID" 2>/dev/null || true
    done
    echo "cannot start Xvfb" >&2
    return 1
}

lc_wine_setup() {
    if [ -z "${DISPLAY:-}" ] || [ "${LC_OWN_DISPLAY:-0}" = 1 ]; then lc_start_xvfb; fi
    if [ "$WINE_FRESH" = 1 ] || [ ! -d "$WINEPREFIX/drive_c" ]; then
        wineserver -k >/dev/null 2>&1 || true
        rm -rf "$WINEPREFIX"
        mkdir -p "$(dirname "$WINEPREFIX")"
        wineboot -i </dev/null >/dev/null 2>&1
        wineserver -w
        cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
        # Without a window manager Wine waits two seconds whenever a managed window is hidden.
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
        wineserver -w
        # The user's shell folders are links to $HOME in a new prefix: make them real folders.
        local d
        for d in "$WINEPREFIX"/drive_c/users/*/{Desktop,Documents,Downloads,Music,Pictures,Videos}; do
            if [ -L "$d" ]; then rm -f "$d"; mkdir -p "$d"; fi
        done
    fi
    # Status 2: a server already runs for the prefix (one an earlier run left), and it is used.
    wineserver -p || [ $? = 2 ]
    wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

lc_wine_teardown() {
    wineserver -k >/dev/null 2>&1 || true
    [ -n "${LC_XVFB_PID:-}" ] && kill "$LC_XVFB_PID" 2>/dev/null || true
}
