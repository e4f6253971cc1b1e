"""The workspace with real mouse and keyboard: the default page and its panels, dragging panels on
the grid, switching, renaming and reordering pages, filtering a panel, and everything changed back
after a restart exactly as the page files now hold it."""
import subprocess

from run import wait_until

TITLE = "Quarnel Labs Linkcellar"
PAGE = (0xB0, 0xCB, 0xE0)
SECOND = (0xD3, 0xEA, 0xD9)
BAND = (0xCF, 0xD9, 0xE2)
FOCUS = (124, 159, 193)
GRID = 15
SECOND_PAGE = "pag=Second\r\ncol=d3ead9\r\nwnd=Notes\r\npos=300,300,300,210\r\ncol=ffe599\r\ngrp=0,Ideas"


class Shot:
    """A screenshot's pixels (through ImageMagick's PPM form)."""

    def __init__(self, path):
        data = subprocess.run(["convert", str(path), "ppm:-"], check=True, capture_output=True).stdout
        magic, size, _, self.px = data.split(b"\n", 3)
        assert magic == b"P6"
        self.w, self.h = map(int, size.split())

    def at(self, x, y):
        i = (y * self.w + x) * 3
        return tuple(self.px[i:i + 3])

    def bbox(self, rgb, area):
        """The bounding box (left, top, right, bottom) of the pixels of exactly this colour."""
        x0, y0, x1, y1 = area
        want = bytes(rgb)
        xs, ys = [], []
        for y in range(max(y0, 0), min(y1, self.h)):
            row = self.px[y * self.w * 3:(y + 1) * self.w * 3]
            for x in range(max(x0, 0), min(x1, self.w)):
                if row[x * 3:x * 3 + 3] == want:
                    xs.append(x)
                    ys.append(y)
        return (min(xs), min(ys), max(xs) + 1, max(ys) + 1) if xs else None

    def count_not(self, rgb, area):
        x0, y0, x1, y1 = area
        return sum(1 for y in range(y0, y1) for x in range(x0, x1) if self.at(x, y) != tuple(rgb))


def snap(v):
    return GRID * int(v / GRID)


def xdo(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


def drag(p0, p1, steps=8):
    xdo("mousemove", *p0)
    xdo("mousedown", 1)
    for i in range(1, steps + 1):
        xdo("mousemove", p0[0] + (p1[0] - p0[0]) * i // steps, p0[1] + (p1[1] - p0[1]) * i // steps)
    xdo("mouseup", 1)


def focus_program():
    wid = subprocess.run(["xdotool", "search", "--name", TITLE], capture_output=True, text=True).stdout.split()
    assert wid, "no X window for the program"
    xdo("windowfocus", "--sync", wid[0])


class Screen:
    """Where the program's parts lie on the screen, found from a screenshot."""

    def __init__(self, e2e, name):
        self.info = e2e.window_info(TITLE)
        self.path = e2e.screenshot(name, crop=None)
        self.shot = Shot(self.path)
        i = self.info
        # The client area starts where the band colour begins below the caption; the page where the
        # page colour begins below the tab row (the strip's lead-in shows no tab there).
        x = i["x"] + i["w"] // 2
        self.top = next(y for y in range(i["y"], i["y"] + 80) if self.shot.at(x, y) == BAND)
        self.left = next(x for x in range(i["x"], i["x"] + 20) if self.shot.at(x, self.top + 2) == BAND)
        self.page_top = next(y for y in range(self.top + 10, self.top + 80)
                             if self.shot.at(self.left + 3, y) in (PAGE, SECOND))

    def page_point(self, x, y):
        return self.left + x, self.page_top + y

    def panel_fill(self, pos, colour):
        """The box of a panel's own colour, searched around where a panel at pos would lie."""
        x, y, w, h = pos
        l, t = self.page_point(x, y)
        return self.shot.bbox(colour, (l - 40, t - 40, l + w + 40, t + h + 40))


def panel_at(screen, pos, colour, area=None):
    """Whether a panel of this colour lies exactly at pos: its outer frame (top and left the colour
    darkened by 32, bottom and right by 64) on all four edges, one pixel in when the focus outline
    surrounds it, and its own colour inside."""
    x, y, w, h = pos
    l, t = screen.page_point(x, y)
    at = screen.shot.at
    dark = tuple(max(c - 32, 0) for c in colour)
    darker = tuple(max(c - 64, 0) for c in colour)
    f = 1 if at(l, t + h // 2) == FOCUS else 0
    return (at(l + f, t + h // 2) == dark and at(l + w // 2, t + f) == dark and
            at(l + w - 1 - f, t + h // 2) == darker and at(l + w // 2, t + h - 1 - f) == darker and
            at(l - 1, t + h // 2) != dark and at(l + w // 2, t + h) != darker and
            at(l + 5, t + h - 10) == colour)


def expect_panels(e2e, name, panels):
    """Takes screenshots until every (pos, colour) is drawn where it should be; the last screen."""
    screens = []

    def drawn():
        screens.append(Screen(e2e, name))
        return all(panel_at(screens[-1], pos, colour, area) for pos, colour, area in panels)

    wait_until(drawn, what=f"the panels of {name} at {[p[0] for p in panels]}")
    return screens[-1]


def panel_pos(text, name):
    lines = text.split("\r\n")
    i = lines.index("wnd=" + name)
    return tuple(map(int, lines[i + 1][4:].split(",")))


def start(e2e, folder, name):
    proc = e2e.start(folder)
    e2e.wait_window(TITLE)
    screen = None

    def painted():
        nonlocal screen
        try:
            screen = Screen(e2e, name)
        except StopIteration:
            return False
        return screen.shot.at(*screen.page_point(5, 5)) in (PAGE, SECOND)

    wait_until(painted, what="the painted workspace")
    return proc, screen


def test_first_start_shows_main_with_its_four_panels(e2e):
    folder = e2e.folder("workspace-default")
    e2e.extract(3, folder / "config.ini")
    e2e.extract(4, folder / "page01.ini")
    page = e2e.read_utf16(folder / "page01.ini") if (folder / "page01.ini").read_bytes()[:2] == b"\xff\xfe" \
        else (folder / "page01.ini").read_text()
    proc, screen = start(e2e, folder, "workspace-default")
    assert screen.shot.at(*screen.page_point(5, 5)) == PAGE
    panels = [(panel_pos(page, "Search"), (0xF7, 0x96, 0x46), None),
              (panel_pos(page, "Links"), (0xB6, 0xD7, 0xA8), None)]
    # The two browser panels share a colour: each is looked for only in its own column.
    for name in ("Internet Explorer", "Mozilla Firefox"):
        x, y, w, h = panel_pos(page, name)
        l, t = screen.page_point(x, y)
        panels.append(((x, y, w, h), (0x8D, 0xB3, 0xE2), (l - 5, t - 5, l + w + 5, t + h + 5)))
    expect_panels(e2e, "workspace-default", panels)
    e2e.close(TITLE, proc)


def two_pages(e2e, name):
    """A data folder with the default page and SECOND_PAGE after it."""
    folder = e2e.folder(name)
    e2e.extract(3, folder / "config.ini")
    e2e.extract(4, folder / "page01.ini")
    config = e2e.read_utf16(folder / "config.ini").replace("pagCount=1", "pagCount=2")
    (folder / "config.ini").write_bytes(b"\xff\xfe" + config.encode("utf-16-le"))
    (folder / "page02.ini").write_bytes(b"\xff\xfe" + SECOND_PAGE.encode("utf-16-le"))
    return folder


def test_drag_switch_rename_reorder_filter_close_and_restart(e2e):
    folder = two_pages(e2e, "workspace-path")
    original = e2e.read_utf16(folder / "page01.ini")
    proc, screen = start(e2e, folder, "workspace-1-start")
    focus_program()

    # Make the Links panel smaller by its corner and move the Search panel by its caption (over the
    # edge of its neighbour: the panel last pressed lies on top).
    search, links = panel_pos(original, "Search"), panel_pos(original, "Links")
    c0 = screen.page_point(links[0] + links[2] - 3, links[1] + links[3] - 3)
    c1 = (c0[0] - 61, c0[1] - 122)
    drag(c0, c1)
    smaller = (links[0], links[1], links[2] + snap(c1[0]) - snap(c0[0]), links[3] + snap(c1[1]) - snap(c0[1]))
    p0 = screen.page_point(search[0] + 60, search[1] + 10)
    p1 = (p0[0] - 97, p0[1] - 8)
    drag(p0, p1)
    moved = (search[0] + snap(p1[0]) - snap(p0[0]), search[1] + snap(p1[1]) - snap(p0[1]), 225, 150)
    assert moved[:2] != search[:2] and smaller[2:] != links[2:]
    screen = expect_panels(e2e, "workspace-2-dragged",
                           [(moved, (0xF7, 0x96, 0x46), None), (smaller, (0xB6, 0xD7, 0xA8), None)])

    # Ctrl+Tab shows the second page, Ctrl+Shift+Tab the first again.
    xdo("key", "ctrl+Tab")
    wait_until(lambda: Screen(e2e, "workspace-3-second").shot.at(*screen.page_point(5, 5)) == SECOND,
               what="the second page")
    xdo("key", "ctrl+shift+Tab")
    wait_until(lambda: Screen(e2e, "workspace-4-first").shot.at(*screen.page_point(5, 5)) == PAGE,
               what="the first page again")

    # Rename the first tab by a double click, then drag it behind the second.
    tab = (screen.left + 22, screen.top + 16)
    xdo("mousemove", *tab)
    xdo("click", "--repeat", 2, "--delay", 60, 1)
    xdo("type", "--delay", 30, "Start")
    xdo("key", "Return")
    Screen(e2e, "workspace-5-renamed")
    drag(tab, (tab[0] + 110, tab[1]), steps=11)
    screen = Screen(e2e, "workspace-6-reordered")
    assert screen.shot.at(*screen.page_point(5, 5)) == PAGE, "the dragged page stays shown"

    # Filter the Links panel by typing into its bar: the tree shows fewer rows.
    tree = (screen.page_point(smaller[0] + 10, smaller[1] + 30) +
            screen.page_point(smaller[0] + smaller[2] - 30, smaller[1] + smaller[3] - 40))
    before = screen.shot.count_not((255, 255, 255), tree)
    xdo("mousemove", *screen.page_point(smaller[0] + smaller[2] - 90, smaller[1] + smaller[3] - 15))
    xdo("click", 1)
    xdo("type", "--delay", 30, "reddit")
    wait_until(lambda: Screen(e2e, "workspace-7-filtered").shot.count_not((255, 255, 255), tree) < before // 3,
               what="a filtered tree")

    e2e.close(TITLE, proc)
    first, second = e2e.read_utf16(folder / "page01.ini"), e2e.read_utf16(folder / "page02.ini")
    assert first == SECOND_PAGE, first
    expected = (original.replace("pag=Main", "pag=Start")
                .replace("pos=%d,%d,225,150" % search[:2], "pos=%d,%d,225,150" % moved[:2])
                .replace("pos=%d,%d,%d,%d" % links, "pos=%d,%d,%d,%d" % smaller))
    assert second == expected, second
    values = dict(line.split("=", 1) for line in e2e.read_utf16(folder / "config.ini").split("\r\n") if line)
    assert values["pagCount"] == "2" and values["pagCurrent"] == "1", values

    # Everything comes back.
    proc, screen = start(e2e, folder, "workspace-8-restarted")
    assert screen.shot.at(*screen.page_point(5, 5)) == PAGE, "the renamed page is the current one"
    expect_panels(e2e, "workspace-8-restarted",
                  [(moved, (0xF7, 0x96, 0x46), None), (smaller, (0xB6, 0xD7, 0xA8), None)])
    e2e.close(TITLE, proc)
