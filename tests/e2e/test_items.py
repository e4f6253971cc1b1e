"""Working with items by real mouse and keyboard: a group, an internet shortcut with a parameter, a
note and a file shortcut added through the item menu and the dialogs; the shortcut opened with a
typed parameter (the shell's call recorded through Wine's browser launcher); a rename by F2; the
item found from the toolbar's box and located; the page recoloured; and all of it back after a
restart."""
import os
import subprocess

from run import wait_until
from test_workspace import Screen, Shot, focus_program, xdo

TITLE = "Quarnel Labs Linkcellar"
PANEL = (30, 30, 360, 420)
PANEL_COLOUR = (0xB6, 0xD7, 0xA8)
NEW_PAGE = (0xFF, 0xE5, 0x99)  # a palette cell of the colour dialog
PAGE_FILE = "pag=Main\r\ncol=b0cbe0\r\nwnd=Box\r\npos=%d,%d,%d,%d\r\ncol=b6d7a8\r\n" % PANEL
URL = "https://search.example/?q=$param$"
SELECTED = (56, 106, 186)


def menus_up(e2e):
    return "#32768|" in e2e.driver("list")[1]


def context_menu(e2e, point, index, shot=None):
    """Right-clicks at the point and chooses the entry at this position of the menu that opens (its
    title is position 0), once the menu is up."""
    xdo("mousemove", *point)
    # Under Wine a press that follows the closing of the in-place editor closely never reaches the
    # program's queue (its release does): the menu is asked for again until it shows.
    for attempt in range(5):
        xdo("click", 3)
        try:
            wait_until(lambda: menus_up(e2e), seconds=3, what="the context menu")
            break
        except AssertionError:
            if attempt == 4:
                raise
    if shot:
        e2e.screenshot(shot)
    menu_entry(index)
    wait_until(lambda: not menus_up(e2e), what="the menu closed")


def menu_entry(index):
    for _ in range(index + 1):
        xdo("key", "Down")
    xdo("key", "Return")


def type_text(text):
    xdo("type", "--delay", 40, text)


def window_up(e2e, title, seconds=20):
    wait_until(lambda: title in e2e.driver("list")[1], seconds, what=f"the window {title}")
    return e2e.window_info(title)


def window_gone(e2e, title, seconds=20):
    wait_until(lambda: f"|{title}\n" not in e2e.driver("list")[1] + "\n", seconds, what=f"{title} gone")


def page_lines(e2e, folder):
    return e2e.read_utf16(folder / "page01.ini").split("\r\n")


def recorder(e2e, folder):
    """Wine's browser launcher made to run a script that writes down the address it is given."""
    log = folder / "opened.txt"
    script = folder / "record-open.sh"
    script.write_text('#!/bin/sh\nprintf "%%s\\n" "$@" >> "%s"\n' % log)
    os.chmod(script, 0o755)
    subprocess.run(["wine", "reg", "add", r"HKCU\Software\Wine\WineBrowser", "/v", "Browsers", "/t", "REG_SZ",
                    "/d", str(script), "/f"], check=True, capture_output=True, stdin=subprocess.DEVNULL)
    return log


def start(e2e, folder, name, screen=None, colour=None):
    """Starts the program and waits for its page. Where the parts lie is found on the first start
    (from the page's default colour); a restart puts the window back in the same place."""
    proc = e2e.start(folder)
    e2e.wait_window(TITLE)
    found = screen

    def painted():
        nonlocal found
        if screen:
            return shoot(e2e, name).at(*screen.page_point(5, 5)) == colour
        try:
            found = Screen(e2e, name)
        except StopIteration:
            return False
        return True

    wait_until(painted, what="the painted workspace")
    focus_program()
    return proc, found


def shoot(e2e, name):
    return Shot(e2e.screenshot(name))


def test_items_added_opened_renamed_found_recoloured_and_kept(e2e):
    folder = e2e.folder("items")
    e2e.extract(3, folder / "config.ini")
    (folder / "page01.ini").write_bytes(b"\xff\xfe" + PAGE_FILE.encode("utf-16-le"))
    log = recorder(e2e, folder)
    try:
        work_with_items(e2e, folder, log)
    finally:
        subprocess.run(["wine", "reg", "delete", r"HKCU\Software\Wine\WineBrowser", "/v", "Browsers", "/f"],
                       capture_output=True, stdin=subprocess.DEVNULL)


def work_with_items(e2e, folder, log):
    proc, screen = start(e2e, folder, "items-1-start")
    x, y, w, h = PANEL
    empty = screen.page_point(x + w // 2, y + h - 60)
    row_left = x + 60

    def row(i):
        return screen.page_point(row_left, y + 33 + 17 * i)

    # A group, renamed as it is made.
    context_menu(e2e, empty, 1, "items-2-menu")  # Add Group
    type_text("Stuff")
    xdo("key", "Return")
    e2e.screenshot("items-3-group")

    # An internet shortcut whose address takes a parameter.
    context_menu(e2e, empty, 3)  # Add Internet Shortcut
    window_up(e2e, "Add internet shortcut")
    type_text("Search")
    xdo("key", "Tab")
    type_text(URL)
    e2e.screenshot("items-4-web-dialog")
    xdo("key", "Return")
    window_gone(e2e, "Add internet shortcut")

    # A note, renamed as it is made.
    context_menu(e2e, empty, 2)  # Add Text
    type_text("Memo")
    xdo("key", "Return")
    e2e.screenshot("items-5-note")

    # A file shortcut.
    context_menu(e2e, empty, 4)  # Add File Shortcut
    window_up(e2e, "Add file shortcut")
    type_text(r"C:\windows\win.ini")
    info = e2e.window_info("Add file shortcut")
    xdo("mousemove", info["x"] + 211, info["y"] + 72)  # the Name edit
    xdo("click", 1)
    type_text("WinIni")
    e2e.screenshot("items-6-file-dialog")
    xdo("key", "Return")
    window_gone(e2e, "Add file shortcut")

    # The parameter typed into the shortcut's row, then the shortcut opened by Enter: the shell is
    # asked for the address with the parameter filled in and encoded.
    xdo("mousemove", *row(1))
    xdo("click", 1)
    xdo("key", "ctrl+F2")
    type_text("red fox")
    xdo("key", "Return")
    e2e.screenshot("items-7-parameter")
    xdo("key", "Return")
    wait_until(lambda: log.exists() and "red%20fox" in log.read_text(), what="the recorded open")
    assert log.read_text().split() == ["https://search.example/?q=red%20fox"], log.read_text()

    # Renamed by F2 (the editor keeps the name; Ctrl+A selects it for replacing).
    xdo("key", "F2")
    xdo("key", "ctrl+a")
    type_text("Fox search")
    xdo("key", "Return")
    e2e.screenshot("items-8-renamed")

    # Another row selected; then the shortcut found from the toolbar's box and located.
    xdo("mousemove", *row(0))
    xdo("click", 1)
    info = e2e.window_info(TITLE)
    xdo("mousemove", info["x"] + info["w"] - 250, info["y"] + 38)  # the find box
    xdo("click", 1)
    type_text("fox")
    window_up(e2e, "Find")
    e2e.screenshot("items-9-found")
    xdo("key", "Tab")
    xdo("key", "Down")
    xdo("key", "ctrl+Return")
    window_gone(e2e, "Find")
    shot = shoot(e2e, "items-10-located")
    assert shot.at(*row(1)) == SELECTED or shot.at(row(1)[0] + 20, row(1)[1]) == SELECTED

    # The page recoloured through its properties and the colour dialog's palette.
    context_menu(e2e, screen.page_point(600, 300), 2, "items-11-page-menu")  # Page Properties
    page_dialog = window_up(e2e, "Edit page properties")
    e2e.screenshot("items-12-page-dialog")
    xdo("mousemove", page_dialog["x"] + 114, page_dialog["y"] + 72)  # the swatch's "..." button
    xdo("click", 1)
    picker = window_up(e2e, "Select color")
    shot = Shot(e2e.screenshot("items-13-colour-dialog"))
    area = (picker["x"], picker["y"], picker["x"] + picker["w"], picker["y"] + picker["h"])
    cell = shot.bbox(NEW_PAGE, area)
    assert cell, "the palette cell"
    xdo("mousemove", (cell[0] + cell[2]) // 2, (cell[1] + cell[3]) // 2)
    xdo("click", 1)
    e2e.screenshot("items-14-colour-chosen")
    xdo("mousemove", picker["x"] + picker["w"] - 54, picker["y"] + picker["h"] - 56)  # Ok
    xdo("click", 1)
    window_gone(e2e, "Select color")
    xdo("mousemove", page_dialog["x"] + 155, page_dialog["y"] + 102)  # Ok
    xdo("click", 1)
    window_gone(e2e, "Edit page properties")
    wait_until(lambda: shoot(e2e, "items-15-recoloured").at(*screen.page_point(5, 5)) == NEW_PAGE,
               what="the page in its new colour")

    # The same row selected before and after the restart, so that both trees look the same.
    xdo("mousemove", *row(0))
    xdo("click", 1)
    tree = screen.page_point(x + 5, y + 25) + screen.page_point(x + w - 5, y + h - 35)
    before = shoot(e2e, "items-16-before-close")
    e2e.close(TITLE, proc)
    text = e2e.read_utf16(folder / "page01.ini")
    for part in ("pag=Main\r\ncol=ffe599\r\n", "grp=0,Stuff\r\n", "web=0,Fox search\tred fox\r\n" + URL,
                 "txt=0,Memo\r\n", "WinIni", "C:\\windows\\win.ini"):
        assert part in text, (part, text)

    proc, _ = start(e2e, folder, "items-17-restarted", screen, NEW_PAGE)
    xdo("mousemove", *row(0))
    xdo("click", 1)

    def same_tree():
        after = shoot(e2e, "items-18-restarted")
        return all(after.at(px, py) == before.at(px, py)
                   for py in range(tree[1], tree[3], 2) for px in range(tree[0], tree[2], 2))

    wait_until(same_tree, what="the same tree after the restart")
    e2e.close(TITLE, proc)
    assert e2e.read_utf16(folder / "page01.ini") == text
