#!/usr/bin/env python3
"""Memory of the running program under Wine per item: the private bytes of the real program, idle
with its window painted, in a workspace of 2,000,000 items (20 pages x 20 panels x 5,000 items)
against the same program in the 400 panels with 10 items each, in one run; the difference over the
items is what an item costs.

usage: memory_wine.py WINDOWS_BUILD_DIR OUT_DIR   (DISPLAY and WINEPREFIX set up by scripts/wine-env.sh)
LC_MEMORY_ITEMS_PER_PANEL sets the items of a panel (5000).
"""
import os
import pathlib
import random
import shutil
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from startup_wine import TITLE, page_text, prepare  # noqa: E402

PER_PANEL = int(os.environ.get("LC_MEMORY_ITEMS_PER_PANEL", "5000"))


def driver(build, *args):
    """The driver's exit code and output, through a file: a Wine process it leaves running may
    hold a pipe open."""
    out = pathlib.Path(build) / "memory-driver.out"
    with open(out, "w") as sink:
        code = subprocess.run(["wine", str(build / "lc-e2e-driver.exe"), *args], stdin=subprocess.DEVNULL,
                              stdout=sink, stderr=subprocess.DEVNULL, timeout=300).returncode
    return code, out.read_text().strip()


def memory_of(build, folder):
    proc = subprocess.Popen(["wine", str(folder / "Linkcellar.exe")], cwd=folder, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        assert driver(build, "wait-window", TITLE, "280")[0] == 0, "no main window"
        assert driver(build, "wait-idle", TITLE, "280")[0] == 0, "the program did not become idle"
        # The daily backup of the first start of a day is written on a worker: measured once it is done.
        deadline = time.monotonic() + 120
        while not list((folder / "Backup").glob("*-auto.bkp")) and time.monotonic() < deadline:
            time.sleep(0.05)
        code, out = driver(build, "memory", TITLE)
        assert code == 0, "no memory figure"
        return int(out.splitlines()[-1])
    finally:
        driver(build, "close", TITLE)
        try:
            proc.wait(timeout=120)
        except subprocess.TimeoutExpired:
            proc.kill()


def main():
    build, out = pathlib.Path(sys.argv[1]).resolve(), pathlib.Path(sys.argv[2]).resolve()
    native = build.parent / "native"
    rng = random.Random(20270104)
    big = [page_text(rng, p, per_panel=PER_PANEL) for p in range(20)]
    few = [page_text(rng, p, per_panel=10) for p in range(20)]
    items = sum(t.count("\r\nweb=") + t.count("\r\ngrp=") for t in big)
    few_items = sum(t.count("\r\nweb=") + t.count("\r\ngrp=") for t in few)
    folders = {name: prepare(build, native, out, name, pages) for name, pages in (("few", few), ("big", big))}
    # The first start of a day also writes the daily backup; a later one finds it there.
    first = memory_of(build, folders["big"])
    small = memory_of(build, folders["few"])
    large = memory_of(build, folders["big"])
    per_item = (large - small) / (items - few_items)
    print(f"memory under Wine, idle and painted: {items} items {large / 2**20:.1f} MB "
          f"({first / 2**20:.1f} MB at the first start of the day), 400 panels of 10 items {small / 2**20:.1f} MB")
    print(f"  per item: {per_item:.0f} B, at the first start of the day {(first - small) / (items - few_items):.0f} B "
          f"(goal at most 180 B)")
    for folder in folders.values():
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
