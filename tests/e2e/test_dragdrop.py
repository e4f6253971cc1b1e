"""Drag and drop with real mouse and keyboard: a file dragged from another program's window into a
panel becomes a file shortcut; an item carried over the second page's tab into a panel there; a
whole panel carried by Ctrl on its caption to the second page; all of it saved and back after a
restart."""
import subprocess

from run import wait_until
from test_workspace import SECOND, SECOND_PAGE, Screen, focus_program, xdo

TITLE = "Quarnel Labs Linkcellar"
SOURCE_TITLE = "lc drag source"
INBOX = (30, 30, 300, 210)
SOURCE = (390, 30, 300, 210)
SOURCE_COLOUR = (0xC9, 0xDA, 0xF8)
FIRST_PAGE = ("pag=First\r\ncol=b0cbe0\r\n"
              "wnd=Inbox\r\npos=%d,%d,%d,%d\r\ncol=ffe599\r\n" % INBOX +
              "wnd=Source\r\npos=%d,%d,%d,%d\r\ncol=c9daf8\r\n" % SOURCE +
              "web=0,Moveme\r\nhttp://moveme.example/")


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def lead(p0, p1, steps=8):
    for i in range(1, steps + 1):
        xdo("mousemove", p0[0] + (p1[0] - p0[0]) * i // steps, p0[1] + (p1[1] - p0[1]) * i // steps)


def hover_until(point, condition, what):
    """Keeps the pointer moving by a pixel at point until the condition holds."""
    state = {"n": 0}

    def reached():
        state["n"] += 1
        xdo("mousemove", point[0] + state["n"] % 2, point[1])
        return condition()

    wait_until(reached, what=what)


def handled(e2e):
    """The program has handled the input sent so far (the drag's moves among it)."""
    return e2e.driver("wait-idle", TITLE, "5", check=False)[0] == 0


def tab_of_second_page(screen):
    """A point on the second page's tab, found by its colour (shaded) in the tab row."""
    def near(rgb):
        return all(abs(a - b) <= 16 for a, b in zip(rgb, SECOND))

    for y in range(screen.top + 8, screen.top + 26):
        xs = [x for x in range(screen.left, screen.left + 600) if near(screen.shot.at(x, y))]
        if len(xs) > 20:
            return (xs[0] + xs[-1]) // 2, y
    raise AssertionError("no tab of the second page's colour")


def shows_page(e2e, screen, colour, name):
    return Screen(e2e, name).shot.at(*screen.page_point(5, 5)) == colour


def two_pages(e2e, name, first_page):
    """A data folder with the default configuration counting two pages: this one and the second."""
    folder = e2e.folder(name)
    e2e.extract(3, folder / "config.ini")
    config = e2e.read_utf16(folder / "config.ini").replace("pagCount=1", "pagCount=2")
    (folder / "config.ini").write_bytes(b"\xff\xfe" + config.encode("utf-16-le"))
    (folder / "page01.ini").write_bytes(b"\xff\xfe" + first_page.encode("utf-16-le"))
    (folder / "page02.ini").write_bytes(b"\xff\xfe" + SECOND_PAGE.encode("utf-16-le"))
    return folder


def start(e2e, folder, name):
    proc = e2e.start(folder)
    e2e.wait_window(TITLE)
    found = {}

    def painted():
        try:
            found["screen"] = Screen(e2e, name)
        except StopIteration:
            return False
        return found["screen"].shot.at(*found["screen"].page_point(5, 5)) in ((0xB0, 0xCB, 0xE0), SECOND)

    wait_until(painted, what="the painted workspace")
    focus_program()
    return proc, found["screen"]


def test_a_file_an_item_and_a_panel_dragged_and_kept_after_a_restart(e2e):
    folder = two_pages(e2e, "dragdrop", FIRST_PAGE)
    report = folder / "Report.final.pdf"
    report.write_bytes(b"%PDF-1.4\n")
    proc, screen = start(e2e, folder, "dragdrop-1-start")

    # A file from another program's window (the shell's data for it) into the empty Inbox panel.
    source = subprocess.Popen(["wine", str(e2e.build / "lc-e2e-driver.exe"), "drag-source", windows_path(report),
                               "1100", "600"], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True)
    e2e.procs.append(source)
    e2e.wait_window(SOURCE_TITLE)
    inbox_tree = screen.page_point(INBOX[0] + 120, INBOX[1] + 120)
    xdo("mousemove", 1160, 640)
    xdo("mousedown", 1)
    lead((1160, 640), inbox_tree)
    hover_until(inbox_tree, lambda: handled(e2e), "the program to follow the drag")
    xdo("mouseup", 1)
    out, _ = source.communicate(timeout=30)
    assert out.strip() == "1", f"the drop took effect {out!r} (1: copy)"
    e2e.screenshot("dragdrop-2-file-dropped")

    # The item Moveme, over the second page's tab (which shows that page), into the Notes panel there.
    moveme = screen.page_point(SOURCE[0] + 30, SOURCE[1] + 31)
    tab = tab_of_second_page(screen)
    notes_tree = screen.page_point(300 + 150, 300 + 150)
    xdo("mousemove", *moveme)
    xdo("mousedown", 1)
    lead(moveme, tab)
    hover_until(tab, lambda: shows_page(e2e, screen, SECOND, "dragdrop-3-over-tab"), "the second page")
    lead(tab, notes_tree)
    hover_until(notes_tree, lambda: handled(e2e), "the program to follow the drag")
    e2e.screenshot("dragdrop-4-over-notes")  # the drop mark below Ideas, the status text
    xdo("mouseup", 1)

    # Back to the first page; the Source panel by Ctrl on its caption over the tab to the second page.
    xdo("mousemove", screen.left + 22, screen.top + 16)
    xdo("click", 1)
    wait_until(lambda: shows_page(e2e, screen, (0xB0, 0xCB, 0xE0), "dragdrop-5-first"), what="the first page")
    caption = screen.page_point(SOURCE[0] + 60, SOURCE[1] + 10)
    xdo("mousemove", *caption)
    xdo("keydown", "ctrl")
    xdo("mousedown", 1)
    lead(caption, tab)
    hover_until(tab, lambda: shows_page(e2e, screen, SECOND, "dragdrop-6-panel-over-tab"), "the second page")
    xdo("keyup", "ctrl")  # a move
    empty = screen.page_point(40, 40)
    lead(tab, empty)
    hover_until(empty, lambda: handled(e2e), "the program to follow the drag")
    xdo("mouseup", 1)

    def panel_shown():
        shown = Screen(e2e, "dragdrop-7-panel-dropped")
        l, t = shown.page_point(0, 0)
        return shown.shot.bbox(SOURCE_COLOUR, (l, t, l + 400, t + 300)) is not None

    wait_until(panel_shown, what="the Source panel on the second page")

    e2e.close(TITLE, proc)
    first, second = e2e.read_utf16(folder / "page01.ini"), e2e.read_utf16(folder / "page02.ini")
    assert "wnd=Source" not in first and "Moveme" not in first, first
    assert "fil=0,Report.final\r\n" in first and windows_path(report) in first, first
    assert first.index("wnd=Inbox") < first.index("fil=0,Report.final"), first
    assert "grp=0,Ideas\r\nweb=0,Moveme\r\nhttp://moveme.example/" in second, second
    assert second.index("wnd=Notes") < second.index("Moveme") < second.index("wnd=Source"), second

    # After a restart the program shows and stores the same.
    proc, screen = start(e2e, folder, "dragdrop-8-restarted")
    wait_until(lambda: shows_page(e2e, screen, SECOND, "dragdrop-8-restarted"), what="the second page again")
    e2e.close(TITLE, proc)
    assert e2e.read_utf16(folder / "page01.ini") == first
    assert e2e.read_utf16(folder / "page02.ini") == second
