#!/usr/bin/env python3
"""Start-up of the real program under Wine with a 200,000-item workspace (20 pages x 20 panels x
500 items, a few groups deep), against the same program with the default single page.

usage: startup_wine.py WINDOWS_BUILD_DIR OUT_DIR   (DISPLAY and WINEPREFIX set up by scripts/wine-env.sh)
Reports the time from starting the program to its main window being visible and to the program being
idle with the window painted, as the median of five starts of each workspace taken in turns
(LC_STARTUP_ROUNDS); the windows the program holds once idle; and, in the large workspace, the time
from Ctrl+Tab to the next page shown and painted, and back. Only the first start of a day writes the
daily backup, so the starts are measured both ways: the large workspace's first starts of the day
(today's backup removed before each) are reported apart, with the time until their backup file was
there.
"""
import os
import pathlib
import random
import shutil
import statistics
import subprocess
import sys
import time

TITLE = "Quarnel Labs Linkcellar"
ROUNDS = int(os.environ.get("LC_STARTUP_ROUNDS", "5"))
WORDS = ("news weather travel recipes garden finance music photo books science history code review "
         "daily market health sports cinema maps library forum archive energy design kitchen family").split()


def page_text(rng, page, per_panel=500):
    lines = [f"pag=Page {page + 1}", "col=b0cbe0"]
    for panel in range(20):
        x, y = 15 + (panel % 5) * 240, 15 + (panel // 5) * 300
        lines += [f"wnd=Panel {panel + 1}", f"pos={x},{y},225,285", "col=b6d7a8"]
        items = 0
        while items < per_panel:
            lines.append(f"grp=0,{rng.choice(WORDS).title()} {items}")
            items += 1
            for _ in range(9):
                a, b = rng.choice(WORDS), rng.choice(WORDS)
                lines.append(f"web=1,{a.title()} {b} {items}")
                lines.append(f"https://www.{a}{b}.example/{rng.choice(WORDS)}/{items}")
                items += 1
    return "\r\n".join(lines)


def write_utf16(path, text):
    path.write_bytes(b"\xff\xfe" + text.encode("utf-16-le"))


def driver(build, *args):
    return subprocess.run(["wine", str(build / "lc-e2e-driver.exe"), *args], stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=300).returncode


def driver_output(build, *args):
    done = subprocess.run(["wine", str(build / "lc-e2e-driver.exe"), *args], stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=300)
    assert done.returncode == 0, f"driver {args[0]} failed"
    return int(done.stdout.strip().splitlines()[-1])


def backup_files(folder):
    return sorted((folder / "Backup").glob("*-auto.bkp"))


def measure(build, folder, switches=0, first_of_day=False):
    if first_of_day:
        for old in backup_files(folder):
            old.unlink()
    start = time.perf_counter()
    proc = subprocess.Popen(["wine", str(folder / "Linkcellar.exe")], cwd=folder, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    assert driver(build, "wait-window", TITLE, "120") == 0, "no main window"
    visible = time.perf_counter() - start
    assert driver(build, "wait-idle", TITLE, "120") == 0, "the program did not become idle"
    idle = time.perf_counter() - start
    backup = None
    if first_of_day:
        # Written whole and moved into place in one step: its name appears when it is complete.
        deadline = time.monotonic() + 120
        while not backup_files(folder) and time.monotonic() < deadline:
            time.sleep(0.02)
        assert backup_files(folder), "the first start of the day wrote no backup"
        backup = time.perf_counter() - start
    windows = driver_output(build, "count-windows", TITLE)
    steps = []
    for _ in range(switches):
        forward = driver_output(build, "step-page", TITLE, "0")
        back = driver_output(build, "step-page", TITLE, "1")
        steps.append((forward, back))
    driver(build, "close", TITLE)
    proc.wait(timeout=120)
    return visible, idle, windows, steps, backup


def prepare(build, native, out, name, pages):
    folder = out / name
    shutil.rmtree(folder, ignore_errors=True)
    (folder / "Backup").mkdir(parents=True)  # as the installer leaves it
    subprocess.run([str(native / "lc-pack"), "clear-marker", str(build / "Linkcellar.exe"),
                    str(folder / "Linkcellar.exe")], check=True, capture_output=True)
    config = f"pagCount={len(pages)}\r\npagCurrent=0\r\npos=0,0,1260,980\r\n"
    write_utf16(folder / "config.ini", config)
    for i, text in enumerate(pages):
        write_utf16(folder / f"page{i + 1:02d}.ini", text)
    return folder


def main():
    build, out = pathlib.Path(sys.argv[1]).resolve(), pathlib.Path(sys.argv[2]).resolve()
    native = build.parent / "native"
    rng = random.Random(20261218)
    big = [page_text(rng, p) for p in range(20)]
    small = [big[0].split("\r\nwnd=")[0] + "\r\nwnd=" + big[0].split("\r\nwnd=")[1]]
    # The same 400 panels with few items: what the windows cost, apart from the items.
    panels_only = [page_text(rng, p, per_panel=10) for p in range(20)]
    workspaces = (("one-panel", small), ("400-panels", panels_only), ("200k-items", big))
    folders = {name: prepare(build, native, out, name, pages) for name, pages in workspaces}
    # First the first starts of the day; the later starts then find today's backup.
    first = [measure(build, folders["200k-items"], first_of_day=True) for _ in range(3)]
    backup_at = statistics.median(r[4] for r in first)
    # The workspaces take turns, so that a machine busier in one part of the run weighs on each alike.
    runs = {name: [] for name in folders}
    for _ in range(ROUNDS):
        for name, folder in folders.items():
            runs[name].append(measure(build, folder, 5 if name == "200k-items" else 0))
    runs["200k-first"] = first
    results = {}
    steps = []
    for name in ("one-panel", "400-panels", "200k-first", "200k-items"):
        rs = runs[name]
        results[name] = (statistics.median(r[0] for r in rs), statistics.median(r[1] for r in rs),
                         max(r[2] for r in rs))
        for r in rs:
            steps += r[3]
    items = sum(t.count("\r\nweb=") + t.count("\r\ngrp=") for t in big)
    print(f"start-up under Wine, median of {ROUNDS} starts, of 3 for 200k-first ({items} items in the large "
          "workspace):")
    for name, (visible, idle, windows) in results.items():
        print(f"  {name:11s} window visible {visible:6.2f} s   idle and painted {idle:6.2f} s   "
              f"windows held {windows}")
    ratio = results["200k-items"][1] / results["one-panel"][1]
    print(f"  200k-items / one-panel (idle and painted): {ratio:.2f}")
    print(f"  200k-first: the first start of the day, which writes the daily backup; "
          f"its file complete after {backup_at:.2f} s")
    forward = sorted(s[0] for s in steps)
    back = sorted(s[1] for s in steps)
    print(f"page switch in the large workspace, {len(steps)} rounds (Ctrl+Tab to shown and painted):")
    print(f"  to the next page: median {statistics.median(forward)} ms, worst {forward[-1]} ms")
    print(f"  and back:         median {statistics.median(back)} ms, worst {back[-1]} ms")


if __name__ == "__main__":
    main()
