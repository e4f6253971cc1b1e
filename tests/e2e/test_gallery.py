"""The kit's control gallery: every control of the UI kit in its states, saved as screenshots.

Each mode puts something else on top of the controls (a context menu, the message box, the tooltip,
the floating editor). The screenshots are taken inside a Wine virtual desktop, so that windows have
their frames and captions as a user sees them; there the gallery signals with a file that it is
ready and ends when the file is removed.
"""
import subprocess

from run import wait_until

BASE_TITLE = "Linkcellar kit gallery"
MODES = ["controls", "menu", "box", "tip", "float"]
WINDOW = dict(x=0, y=0, w=1000, h=700)


def _colours(path):
    out = subprocess.run(["identify", "-format", "%k", str(path)], check=True, capture_output=True, text=True)
    return int(out.stdout.strip())


def _start(e2e, args):
    proc = subprocess.Popen(["wine", *args], cwd=str(e2e.build), stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    e2e.procs.append(proc)
    return proc


def test_gallery_shows_each_control_in_its_states(e2e):
    exe = e2e.build / "lc-gallery.exe"
    for mode in MODES:
        ready = e2e.out / f"gallery-{mode}.ready"
        ready.unlink(missing_ok=True)
        windows_path = "Z:" + str(ready).replace("/", "\\")
        proc = _start(e2e, ["explorer", f"/desktop=lcgallery-{mode},1100x800", str(exe), mode, windows_path])
        wait_until(ready.exists, seconds=30, what=f"the gallery in mode '{mode}'")
        shot = e2e.screenshot(f"gallery-{mode}", crop=WINDOW)
        # Flat fills would give a handful of colours; the controls, images and text give many.
        assert _colours(shot) > 60, f"{shot} looks empty"
        ready.unlink()
        e2e.wait_exit(proc)
