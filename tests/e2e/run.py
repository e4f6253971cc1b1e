#!/usr/bin/env python3
"""End-to-end tests: the real Linkcellar.exe under Wine on the current X display.

Runs every function named test_* in tests/e2e/test_*.py with an E2E context. Needs DISPLAY and a
Wine prefix set up (scripts/wine-env.sh does both); prints one line per test and a closing count.
"""
import argparse
import importlib.util
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent


class E2E:
    def __init__(self, build, out):
        self.build = pathlib.Path(build).resolve()
        self.out = pathlib.Path(out).resolve()
        self.native = self.build.parent / "native"
        self.exe = self.build / "Linkcellar.exe"
        self.procs = []

    # --- files -----------------------------------------------------------------------------
    def folder(self, name):
        """A fresh data folder holding the marker-free copy of the program."""
        d = self.out / name
        shutil.rmtree(d, ignore_errors=True)
        d.mkdir(parents=True)
        self.pack("clear-marker", str(self.exe), str(d / "Linkcellar.exe"))
        return d

    def pack(self, *args):
        return subprocess.run([str(self.native / "lc-pack"), *args], check=True, capture_output=True, text=True).stdout

    def extract(self, entry, path):
        self.pack("extract", "--dir", str(ROOT / "resources" / "pack"), "--entry", str(entry), "--out", str(path))

    @staticmethod
    def read_bytes_marked(path):
        """The file with an unknown key line added, so a rewrite by the program can be told apart."""
        return pathlib.Path(path).read_bytes() + "written-by-test=1\r\n".encode("utf-16-le")

    @staticmethod
    def read_utf16(path):
        data = pathlib.Path(path).read_bytes()
        assert data[:2] == b"\xff\xfe", f"{path} has no UTF-16LE byte-order mark"
        return data[2:].decode("utf-16-le")

    # --- the program -------------------------------------------------------------------------
    def start(self, folder, exe="Linkcellar.exe", args=()):
        p = subprocess.Popen(["wine", str(pathlib.Path(folder) / exe), *args], cwd=str(folder),
                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.procs.append(p)
        return p

    def driver(self, *args, check=True):
        # The answer goes through a file, not a pipe: a Wine process the driver happens to start
        # (the desktop process, when none runs) inherits the output and would hold a pipe open.
        with tempfile.TemporaryFile() as answer:
            r = subprocess.run(["wine", str(self.build / "lc-e2e-driver.exe"), *args], stdin=subprocess.DEVNULL,
                               stdout=answer, stderr=subprocess.DEVNULL, timeout=120)
            answer.seek(0)
            out = answer.read().decode("utf-8", "replace").replace("\r", "").strip()
        if check and r.returncode != 0:
            raise AssertionError(f"driver {' '.join(args)} failed ({r.returncode}): {out}")
        return r.returncode, out

    def wait_window(self, title, seconds=30):
        return self.driver("wait-window", title, str(seconds))[1]

    def window_info(self, title):
        x, y, w, h, maxed, mined, visible = map(int, self.driver("info", title)[1].split())
        return dict(x=x, y=y, w=w, h=h, maximized=maxed, minimized=mined, visible=visible)

    def close(self, title, proc, seconds=30):
        self.driver("close", title)
        self.wait_exit(proc, seconds)

    @staticmethod
    def wait_exit(proc, seconds=30):
        try:
            return proc.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            proc.kill()
            raise AssertionError("the program did not end in time")

    def screenshot(self, name, crop=None):
        """Saves the screen (or a window rectangle dict from window_info) as out/NAME.png."""
        path = self.out / f"{name}.png"
        args = ["import", "-window", "root"]
        if crop:
            x, y = max(crop["x"], 0), max(crop["y"], 0)
            args += ["-crop", f"{crop['w']}x{crop['h']}+{x}+{y}", "+repage"]
        subprocess.run(args + [str(path)], check=True)
        return path

    def cleanup(self):
        for p in self.procs:
            if p.poll() is None:
                p.kill()
        self.procs.clear()


def wait_until(condition, seconds=20, step=0.1, what="condition"):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if condition():
            return
        time.sleep(step)
    raise AssertionError(f"timed out waiting for {what}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True, help="the Windows build folder")
    ap.add_argument("--out", required=True, help="where data folders and screenshots go")
    ap.add_argument("-k", default="", help="only tests whose name contains this")
    args = ap.parse_args()
    ctx = E2E(args.build, args.out)
    ctx.out.mkdir(parents=True, exist_ok=True)
    sys.path.insert(0, str(HERE))
    passed = failed = 0
    for path in sorted(HERE.glob("test_*.py")):
        found = importlib.util.spec_from_file_location(path.stem, path)
        module = importlib.util.module_from_spec(found)
        found.loader.exec_module(module)
        for name in sorted(n for n in dir(module) if n.startswith("test_")):
            if args.k not in name:
                continue
            start = time.time()
            try:
                getattr(module, name)(ctx)
                passed += 1
                print(f"PASS {path.stem}.{name} ({time.time() - start:.1f} s)", flush=True)
            except Exception:
                failed += 1
                print(f"FAIL {path.stem}.{name}", flush=True)
                traceback.print_exc()
            finally:
                ctx.cleanup()
    print(f"Screenshots and data folders: {ctx.out}")
    print(f"e2e: {passed} passed, {failed} failed")
    return 0 if failed == 0 and passed > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
