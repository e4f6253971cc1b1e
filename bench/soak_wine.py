#!/usr/bin/env python3
"""Soak run: the real program under Wine driven for minutes by random but valid input (clicks,
drags, keys, context menus, dialogs, renames, typing, page switches), then closed.

usage: soak_wine.py WINDOWS_BUILD_DIR OUT_DIR   (DISPLAY and WINEPREFIX set up by scripts/wine-env.sh)
  LC_SOAK_SECONDS  how long to drive the program (default 300)
  LC_SOAK_SEED     the seed of the random input; printed at the start so a failure can be replayed
  LC_SOAK_TRACE    set: print every input as it is sent
Fails when the program ends or crashes on the way, when its private bytes grow between the first
and the last minute by more than the bound below, or when a page file does not load again.
"""
import os
import pathlib
import random
import shutil
import subprocess
import sys
import time

TITLE = "Quarnel Labs Linkcellar"
WINDOW = (0, 0, 1000, 760)  # x, y, width, height of the main window, from config.ini
GROWTH_BOUND = 8 * 1024 * 1024  # private bytes the last minute may hold beyond the first
WORDS = "alpha beta gamma delta notes travel recipes music books garden tools daily".split()
KEYS = ["ctrl+Tab", "ctrl+shift+Tab", "Tab", "shift+Tab", "Up", "Down", "Left", "Right", "Home", "End",
        "Prior", "Next", "F2", "Escape", "Escape", "Return", "Delete", "ctrl+f", "space", "BackSpace"]


def utf16(text):
    return b"\xff\xfe" + text.encode("utf-16-le")


def page_text(rng, n):
    # Groups and notes only: opening either stays inside the program (no browser, no file window).
    lines = [f"pag=Page {n}", "col=b0cbe0"]
    for panel in range(6):
        lines += [f"wnd=Panel {n}.{panel}", f"pos={15 + (panel % 3) * 320},{15 + (panel // 3) * 330},300,310",
                  "col=b6d7a8"]
        for i in range(40):
            level = 0 if i % 8 == 0 else 1
            if i % 3 == 0:
                lines += [f"txt={level},{rng.choice(WORDS).title()} {i}", "siz=20", "a note", "second line"]
            else:
                lines.append(f"grp={level},{rng.choice(WORDS).title()} {i}")
    return "\r\n".join(lines)


class Soak:
    def __init__(self, build, out, seed):
        self.build, self.out, self.rng = build, out, random.Random(seed)
        self.actions = 0

    def driver(self, *args):
        with open(os.devnull, "wb") as null, self.out.joinpath("driver.out").open("w+b") as f:
            r = subprocess.run(["wine", str(self.build / "lc-e2e-driver.exe"), *args], stdin=subprocess.DEVNULL,
                               stdout=f, stderr=null, timeout=120)
            f.seek(0)
            return r.returncode, f.read().decode("utf-8", "replace").replace("\r", "").strip()

    def xdo(self, *args):
        if os.environ.get("LC_SOAK_TRACE"):
            print("xdotool", *args, flush=True)
        subprocess.run(["xdotool", *map(str, args)], check=False, timeout=30)

    def point(self):
        x, y, w, h = WINDOW
        return x + self.rng.randrange(8, w - 8), y + self.rng.randrange(30, h - 24)

    def act(self):
        r = self.rng.random()
        x, y = self.point()
        if r < 0.30:
            self.xdo("mousemove", x, y, "click", 1)
        elif r < 0.40:
            self.xdo("mousemove", x, y, "click", "--repeat", 2, "--delay", 60, 1)
        elif r < 0.55:
            x2, y2 = self.point()
            args = ["mousemove", x, y, "mousedown", 1]
            for step in range(1, 7):
                args += ["mousemove", x + (x2 - x) * step // 6, y + (y2 - y) * step // 6, "sleep", 0.03]
            self.xdo(*args, "mouseup", 1)
        elif r < 0.65:
            # A context menu, then either away or one of its entries.
            self.xdo("mousemove", x, y, "click", 3)
            if self.rng.random() < 0.5:
                self.xdo("key", "Escape")
            else:
                self.xdo("key", *["Down"] * self.rng.randrange(1, 6), "Return")
        elif r < 0.75:
            word = self.rng.choice(WORDS)
            self.xdo("type", "--delay", 20, word)
            self.xdo("key", self.rng.choice(["Return", "Escape", "Tab"]))
        elif r < 0.80:
            # A tab of the strip: switch pages, sometimes rename one in place.
            self.xdo("mousemove", WINDOW[0] + self.rng.randrange(20, 300), WINDOW[1] + 34, "click", 1)
            if self.rng.random() < 0.3:
                self.xdo("click", "--repeat", 2, "--delay", 60, 1)
                self.xdo("type", "--delay", 20, self.rng.choice(WORDS))
                self.xdo("key", "Return")
        else:
            self.xdo("key", self.rng.choice(KEYS))
        self.actions += 1

    def alive(self, proc):
        if proc.poll() is not None:
            return False
        return "Program Error" not in self.driver("list")[1]

    def memory(self):
        code, out = self.driver("memory", TITLE)
        return int(out) if code == 0 and out.isdigit() else None

    def settle(self):
        """Closes what the random input left open (menus, dialogs, message boxes, edits)."""
        for _ in range(6):
            self.xdo("key", "Escape")
        for _ in range(10):
            listed = self.driver("list")[1].splitlines()
            others = [line.split("|", 1)[1] for line in listed if "|" in line]
            others = [t for t in others if t and t != TITLE and t != "Wine System Tray"]
            if not others:
                return
            for title in others:
                self.driver("close", title)
            self.driver("wait-idle", TITLE, "30")


def main():
    build, out = pathlib.Path(sys.argv[1]).resolve(), pathlib.Path(sys.argv[2]).resolve()
    seconds = float(os.environ.get("LC_SOAK_SECONDS", "300"))
    seed = int(os.environ.get("LC_SOAK_SEED", str(int(time.time()))))
    print(f"soak: seed {seed} (LC_SOAK_SEED={seed} replays the input), {seconds:.0f} s", flush=True)
    native = build.parent / "native"
    folder = out / "soak"
    shutil.rmtree(folder, ignore_errors=True)
    (folder / "Backup").mkdir(parents=True)
    subprocess.run([str(native / "lc-pack"), "clear-marker", str(build / "Linkcellar.exe"),
                    str(folder / "Linkcellar.exe")], check=True, capture_output=True)
    rng = random.Random(seed)
    pages = 4
    for i in range(pages):
        (folder / f"page{i + 1:02d}.ini").write_bytes(utf16(page_text(rng, i + 1)))
    x, y, w, h = WINDOW
    (folder / "config.ini").write_bytes(utf16(f"pagCount={pages}\r\npagCurrent=0\r\npos={x},{y},{w},{h}\r\n"))

    soak = Soak(build, out, seed)
    proc = subprocess.Popen(["wine", str(folder / "Linkcellar.exe")], cwd=folder, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    failure = None
    try:
        if soak.driver("wait-window", TITLE, "60")[0] != 0 or soak.driver("wait-idle", TITLE, "60")[0] != 0:
            raise AssertionError("the program did not start")
        subprocess.run(["xdotool", "search", "--name", TITLE, "windowfocus", "--sync"], check=False, timeout=30)
        start = time.monotonic()
        first = last = None
        samples = []
        while time.monotonic() - start < seconds:
            for _ in range(20):
                soak.act()
            if soak.driver("wait-idle", TITLE, "60")[0] != 0:
                raise AssertionError(f"the program stopped answering after {soak.actions} actions")
            if not soak.alive(proc):
                raise AssertionError(f"the program ended or crashed after {soak.actions} actions")
            elapsed = time.monotonic() - start
            mem = soak.memory()
            if mem is not None:
                samples.append((elapsed, mem))
            if first is None and elapsed >= min(60, seconds / 3):
                first = max(m for t, m in samples)
        last = max((m for t, m in samples if t >= max(seconds - 60, seconds * 2 / 3)), default=None)
        print(f"soak: {soak.actions} actions; private bytes {first} in the first minute, {last} in the last",
              flush=True)
        if first is not None and last is not None and last - first > GROWTH_BOUND:
            raise AssertionError(f"private bytes grew by {(last - first) / 1048576:.1f} MB")
        soak.settle()
        soak.driver("close", TITLE)
        try:
            proc.wait(timeout=120)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program did not close")
        config = (folder / "config.ini").read_bytes()[2:].decode("utf-16-le")
        count = int(next(l for l in config.split("\r\n") if l.startswith("pagCount="))[9:])
        for i in range(count):
            path = folder / f"page{i + 1:02d}.ini"
            r = subprocess.run([str(native / "linkcellar-tool"), "roundtrip", str(path), str(out / "roundtrip.ini")],
                               capture_output=True)
            if r.returncode != 0:
                raise AssertionError(f"{path.name} does not load again: {r.stderr.decode()}")
        print(f"soak: closed; {count} page files load again", flush=True)
    except AssertionError as e:
        failure = str(e)
        subprocess.run(["import", "-window", "root", str(out / "soak-failure.png")], check=False)
    finally:
        if proc.poll() is None:
            proc.kill()
    if failure:
        print(f"soak FAILED (seed {seed}): {failure}", flush=True)
        return 1
    print("soak: passed", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
