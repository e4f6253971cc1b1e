"""Help and About as a user opens them: F1 shows the manual with its first heading, Page Down
brings its pictures into view, a second F1 finds the same window where it was left; the system
menu's About entry shows the version and both logos, and Escape closes each. The folder `make run`
prepares has the manual, and one that was missing at the first F1 shows at the next."""
import base64
import os
import pathlib
import re
import shutil
import subprocess

from run import ROOT, wait_until
from test_workspace import TITLE, Shot, focus_program, start, xdo

HEADING = (0x31, 0x6A, 0xC5)   # the manual's h1
HIGHLIGHT = (0x30, 0x96, 0xFA)  # the test prefix's selection colour (COLOR_HIGHLIGHT)
VERSION = (0x00, 0x24, 0x80)   # the About page's version line
ABOUT_GROUND = "#e2ecfd"


def picture(path, ground):
    """A PNG laid over a plain ground, as rows of (r, g, b)."""
    data = subprocess.run(["convert", str(path), "-background", ground, "-flatten", "ppm:-"], check=True,
                          capture_output=True).stdout
    magic, size, _, px = data.split(b"\n", 3)
    w, h = map(int, size.split())
    return [[tuple(px[(y * w + x) * 3:(y * w + x) * 3 + 3]) for x in range(w)] for y in range(h)]


def find_picture(shot, rows, area, tolerance=8):
    """Where the picture lies on the screen (left, top), or None: a few telling pixels first, then
    every fourth pixel of the whole picture within the tolerance (blending may round differently)."""
    h, w = len(rows), len(rows[0])

    def near(a, b):
        return all(abs(p - q) <= tolerance for p, q in zip(a, b))

    # The pixel farthest from grey tells the picture's place best.
    kx, ky = max(((x, y) for y in range(h) for x in range(w)),
                 key=lambda p: max(rows[p[1]][p[0]]) - min(rows[p[1]][p[0]]))
    key = rows[ky][kx]
    x0, y0, x1, y1 = area
    for y in range(max(y0, 0) + ky, min(y1, shot.h) - (h - ky)):
        for x in range(max(x0, 0) + kx, min(x1, shot.w) - (w - kx)):
            if not near(shot.at(x, y), key):
                continue
            left, top = x - kx, y - ky
            samples = [(sx, sy) for sy in range(0, h, 4) for sx in range(0, w, 4)]
            good = sum(1 for sx, sy in samples if near(shot.at(left + sx, top + sy), rows[sy][sx]))
            if good >= 0.9 * len(samples):
                return left, top
    return None


def help_part(name, out):
    """A picture the manual carries, written out as a file."""
    text = (ROOT / "resources" / "pack" / "help.mht").read_text()
    part = re.search(r"Content-Location: [^\n]*/img/" + re.escape(name) + r"\n\n([A-Za-z0-9+/=\n]+)", text)
    assert part, name
    path = pathlib.Path(out) / name
    path.write_bytes(base64.b64decode(part.group(1)))
    return path


def window_area(info):
    return info["x"], info["y"], info["x"] + info["w"], info["y"] + info["h"]


def test_help_and_about_show_their_pages(e2e):
    folder = e2e.folder("help-about")
    e2e.extract(3, folder / "config.ini")
    e2e.extract(4, folder / "page01.ini")
    e2e.extract(2, folder / "help.mht")
    proc, _ = start(e2e, folder, "help-0-start")
    focus_program()

    # F1: the manual opens at its top, its first heading in the heading colour.
    xdo("key", "F1")
    e2e.wait_window("Help")
    info = e2e.window_info("Help")
    area = window_area(info)
    x0, y0, x1, y1 = area

    def heading_shown():
        shot = Shot(e2e.screenshot("help-1-top", crop=None))
        return shot.bbox(HEADING, (x0, y0 + 20, x1, y0 + 110))

    wait_until(heading_shown, what="the manual's first heading")
    e2e.screenshot("help-1-top", crop=info)

    # Page Down until the toolbar's Find picture of the second section is in view.
    find = picture(help_part("find.png", e2e.out), "white")
    found = None
    for step in range(12):
        xdo("key", "Next")
        e2e.driver("wait-idle", "Help", "10")
        shot = Shot(e2e.screenshot("help-2-picture", crop=None))
        found = find_picture(shot, find, area)
        if found:
            break
    assert found, "no picture of the manual came into view"
    e2e.screenshot("help-2-picture", crop=info)

    # Escape hides the window; F1 in the main window shows the same one, still at that place.
    xdo("key", "Escape")
    wait_until(lambda: e2e.window_info("Help")["visible"] == 0, what="the help window hidden")
    focus_program()
    xdo("key", "F1")
    wait_until(lambda: e2e.window_info("Help")["visible"] == 1, what="the help window again")
    assert e2e.driver("list")[1].count("|Help") == 1
    e2e.driver("wait-idle", "Help", "10")
    again = find_picture(Shot(e2e.screenshot("help-3-again", crop=None)), find, area)
    assert again == found, (again, found)

    # Ctrl+A selects the page's text in the system's highlight colours; Tab puts the focus frame
    # on the first link.
    lit = Shot(e2e.screenshot("help-4-selected", crop=None)).count_not(HIGHLIGHT, (x0, y0 + 20, x1, y1 - 40))
    xdo("key", "ctrl+a")
    e2e.driver("wait-idle", "Help", "10")
    shot = Shot(e2e.screenshot("help-4-selected", crop=info))
    assert shot.count_not(HIGHLIGHT, (0, 20, info["w"], info["h"] - 40)) < lit - 3000, "no highlight"
    xdo("key", "Tab")
    e2e.driver("wait-idle", "Help", "10")
    e2e.screenshot("help-5-link", crop=info)
    xdo("key", "Escape")
    wait_until(lambda: e2e.window_info("Help")["visible"] == 0, what="the help window hidden again")

    # About from the window menu (a click on the caption's icon; the entry is the menu's last):
    # the version line and both logos from the program file.
    main = e2e.window_info(TITLE)
    xdo("mousemove", main["x"] + 9, main["y"] + 9, "click", 1)
    e2e.driver("wait-idle", TITLE, "10")
    xdo("key", "Up", "Return")
    e2e.wait_window("About Linkcellar")
    about = e2e.window_info("About Linkcellar")
    product = picture(ROOT / "resources" / "images" / "logo.png", ABOUT_GROUND)
    maker = picture(ROOT / "resources" / "images" / "mark.png", ABOUT_GROUND)
    shots = []

    def about_drawn():
        shots.append(Shot(e2e.screenshot("about", crop=None)))
        return find_picture(shots[-1], product, window_area(about)) is not None

    wait_until(about_drawn, what="the product logo")
    shot = shots[-1]
    logo = find_picture(shot, product, window_area(about))
    mark = find_picture(shot, maker, window_area(about))
    assert mark and mark[1] > logo[1], (logo, mark)
    version = shot.bbox(VERSION, (about["x"], logo[1] + len(product), about["x"] + about["w"], mark[1]))
    assert version, "no version line between the logos"
    e2e.screenshot("about", crop=about)
    xdo("key", "Escape")
    e2e.driver("wait-gone", "About Linkcellar", "20")
    e2e.close(TITLE, proc)


def test_help_in_the_run_folder_and_after_a_missing_manual(e2e):
    """The folder `make run` prepares carries the manual; a manual missing at the first F1 shows as
    soon as it is there, at the next F1, without a restart."""
    folder = e2e.out / "run-folder"
    shutil.rmtree(folder, ignore_errors=True)
    prepare = subprocess.run(["bash", "-c", '. "$1" && lc_prepare_run_folder "$2" "$3" "$4" "$5"', "prepare",
                              ROOT / "scripts" / "run-folder.sh", folder, e2e.exe,
                              e2e.build / "uninstall-linkcellar.exe", e2e.out / "no-profile"],
                             env=dict(os.environ, LC_NATIVE=str(e2e.native)), capture_output=True, text=True)
    assert prepare.returncode == 0, prepare.stderr
    manual = folder / "help.mht"
    assert manual.exists(), sorted(p.name for p in folder.iterdir())
    aside = e2e.out / "help.mht.aside"
    manual.replace(aside)
    proc, _ = start(e2e, folder, "help-run-0-start")
    focus_program()

    xdo("key", "F1")
    e2e.wait_window("Help")
    info = e2e.window_info("Help")
    x0, y0, x1, y1 = window_area(info)
    e2e.driver("wait-idle", "Help", "10")
    shot = Shot(e2e.screenshot("help-run-1-missing", crop=info))
    assert not shot.bbox(HEADING, (0, 20, shot.w, 110)), "a heading shown without a manual"

    xdo("key", "Escape")
    wait_until(lambda: e2e.window_info("Help")["visible"] == 0, what="the help window hidden")
    aside.replace(manual)
    focus_program()
    xdo("key", "F1")

    def heading_shown():
        return Shot(e2e.screenshot("help-run-2-manual", crop=None)).bbox(HEADING, (x0, y0 + 20, x1, y0 + 110))

    wait_until(heading_shown, what="the manual shown once it is there")
    e2e.screenshot("help-run-2-manual", crop=info)
    xdo("key", "Escape")
    wait_until(lambda: e2e.window_info("Help")["visible"] == 0, what="the help window hidden again")
    e2e.close(TITLE, proc)
