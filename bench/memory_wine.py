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

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from startup_wine import TITLE, driver, page_text, prepare  # noqa: E402

PER_PANEL = int(os.environ.get("LC_MEMORY_ITEMS_PER_PANEL", "5000"))


def memory_of(build, folder):
    proc = subprocess.Popen(["wine", str(folder / "Linkcellar.exe")], cwd=folder, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        assert driver(build, "wait-window", TITLE, "280") == 0, "no main window"
        assert driver(build, "wait-idle", TITLE, "280") == 0, "the program did not become idle"
        done = subprocess.run(["wine", str(build / "lc-e2e-driver.exe"), "memory", TITLE], stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=120)
        assert done.returncode == 0, "no memory figure"
        return int(done.stdout.strip().splitlines()[-1])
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
    small = memory_of(build, folders["few"])
    large = memory_of(build, folders["big"])
    per_item = (large - small) / (items - few_items)
    print(f"memory under Wine, idle and painted: {items} items {large / 2**20:.1f} MB, "
          f"400 panels of 10 items {small / 2**20:.1f} MB")
    print(f"  per item: {per_item:.0f} B (goal at most 180 B)")
    for folder in folders.values():
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
