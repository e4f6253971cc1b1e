#!/usr/bin/env python3
"""Wine server requests of the real program per panel: the program is started on a page of one panel
and on a page of 20 panels (10 items each), runs until it is idle with the window painted, and is
closed; a private wineserver traces every request, and the requests of the program's own process are
counted. The difference divided by the 19 extra panels is what one panel costs in round trips.

usage: server_requests_wine.py WINDOWS_BUILD_DIR OUT_DIR   (DISPLAY and WINEPREFIX set up by scripts/wine-env.sh)
"""
import collections
import pathlib
import random
import re
import subprocess
import sys

import startup_wine

PANELS = 20
REQUEST = re.compile(r"^([0-9a-f]{4}): (\w+)\((.*)$")
FIRST_THREAD = re.compile(r"^([0-9a-f]{4}): init_first_thread\(\) = \w+ \{ pid=([0-9a-f]+), tid=([0-9a-f]+)")
NEW_THREAD = re.compile(r"^([0-9a-f]{4}): new_thread\(\) = \w+ \{ tid=([0-9a-f]+)")


def quiet(*args):
    subprocess.run(list(args), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def program_requests(trace):
    """Requests by kind of the process that created the most windows: the program."""
    process_of = {}
    counts = collections.defaultdict(collections.Counter)
    with open(trace, errors="replace") as lines:
        for line in lines:
            m = FIRST_THREAD.match(line)
            if m:
                process_of[m.group(3)] = m.group(2)
                continue
            m = NEW_THREAD.match(line)
            if m:
                process_of.setdefault(m.group(2), process_of.get(m.group(1), m.group(1)))
                continue
            m = REQUEST.match(line)
            if m and not m.group(3).startswith(") ="):
                counts[process_of.get(m.group(1), m.group(1))][m.group(2)] += 1
    return max(counts.values(), key=lambda c: c["create_window"])


def traced_run(build, folder, trace):
    quiet("wineserver", "-k")
    with open(trace, "w") as out:
        server = subprocess.Popen(["wineserver", "-f", "-d1"], stdin=subprocess.DEVNULL, stdout=out, stderr=out)
        quiet("wine", "cmd", "/c", "exit")
        proc = subprocess.Popen(["wine", str(folder / "Linkcellar.exe")], cwd=folder, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        assert startup_wine.driver(build, "wait-window", startup_wine.TITLE, "120") == 0, "no main window"
        assert startup_wine.driver(build, "wait-idle", startup_wine.TITLE, "120") == 0, "not idle"
        startup_wine.driver(build, "close", startup_wine.TITLE)
        proc.wait(timeout=120)
        quiet("wineserver", "-k")
        server.wait(timeout=60)
    return program_requests(trace)


def main():
    build, out = pathlib.Path(sys.argv[1]).resolve(), pathlib.Path(sys.argv[2]).resolve()
    native = build.parent / "native"
    page = startup_wine.page_text(random.Random(20261218), 0, per_panel=10)
    parts = page.split("\r\nwnd=")
    one = parts[0] + "\r\nwnd=" + parts[1]
    results = {}
    for name, text in (("one-panel", one), (f"{PANELS}-panels", page)):
        folder = startup_wine.prepare(build, native, out, "requests-" + name, [text])
        results[name] = traced_run(build, folder, out / f"requests-{name}.trace")
    quiet("wineserver", "-p")
    small, large = results["one-panel"], results[f"{PANELS}-panels"]
    per_panel = (sum(large.values()) - sum(small.values())) / (PANELS - 1)
    print(f"wine server requests of the program: {sum(small.values())} with one panel, "
          f"{sum(large.values())} with {PANELS} panels, {per_panel:.0f} per panel")
    extra = large.copy()
    extra.subtract(small)
    for kind, count in extra.most_common(6):
        print(f"  {count / (PANELS - 1):7.1f} per panel  {kind}")


if __name__ == "__main__":
    main()
