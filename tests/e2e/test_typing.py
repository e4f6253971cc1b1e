"""Text typed in place is kept however the user leaves it: a note body left by a click into another
panel, a rename left by a click into a filter edit, a body opened by a double click and accepted by
Ctrl+Enter, and a rename still open when the close box is clicked; all of it is back after a
restart."""
from test_items import shoot, start, type_text
from test_workspace import xdo

TITLE = "Quarnel Labs Linkcellar"
NOTES = (30, 30, 360, 300)
OTHER = (420, 30, 300, 200)
PAGE_FILE = ("pag=Main\r\ncol=b0cbe0\r\n"
             "wnd=Notes\r\npos=%d,%d,%d,%d\r\ncol=b6d7a8\r\ntxt=0,Memo\r\nsiz=60\r\nold body\r\ngrp=0,Stuff\r\n" % NOTES +
             "wnd=Other\r\npos=%d,%d,%d,%d\r\ncol=ffe599\r\ngrp=0,Box" % OTHER)


def click(point, times=1):
    xdo("mousemove", *point)
    xdo("click", "--repeat", times, "--delay", 80, 1)


def test_typed_text_is_kept_by_clicks_elsewhere_ctrl_enter_and_closing(e2e):
    folder = e2e.folder("typing")
    e2e.extract(3, folder / "config.ini")
    (folder / "page01.ini").write_bytes(b"\xff\xfe" + PAGE_FILE.encode("utf-16-le"))
    proc, screen = start(e2e, folder, "typing-1-start")
    x, y, w, h = NOTES
    ox, oy, ow, oh = OTHER
    body = screen.page_point(x + 120, y + 70)  # inside the note's body box
    stuff = screen.page_point(x + 60, y + 108)  # the group's row under the note
    filter_edit = screen.page_point(x + w // 2, y + h - 15)
    box = screen.page_point(ox + 60, oy + 33)

    # A click into the body opens its editor; a click into the other panel keeps what was typed.
    click(body)
    xdo("key", "ctrl+End")
    type_text(" typed")
    e2e.screenshot("typing-2-body")
    click(screen.page_point(ox + ow // 2, oy + oh - 60))

    # A rename left for the panel's filter edit keeps the new name.
    click(stuff)
    xdo("key", "F2")
    xdo("key", "ctrl+a")
    type_text("Things")
    click(filter_edit)
    e2e.screenshot("typing-3-renamed")

    # A double click in the body opens it too; Ctrl+Enter accepts.
    click(body, 2)
    xdo("key", "ctrl+End")
    type_text(" again")
    e2e.screenshot("typing-4-body-again")
    xdo("key", "ctrl+Return")

    # A rename still open when the window's close box is clicked is saved with the rest.
    click(box)
    xdo("key", "F2")
    xdo("key", "ctrl+a")
    type_text("Crate")
    info = e2e.window_info(TITLE)
    click((info["x"] + info["w"] - 12, info["y"] + 12))
    e2e.wait_exit(proc)
    text = e2e.read_utf16(folder / "page01.ini")
    for part in ("txt=0,Memo\r\nsiz=60\r\nold body typed again\r\n", "grp=0,Things\r\n", "grp=0,Crate"):
        assert part in text, (part, text)

    proc, _ = start(e2e, folder, "typing-5-restarted", screen, (0xB0, 0xCB, 0xE0))
    shoot(e2e, "typing-6-restarted")
    e2e.close(TITLE, proc)
    assert e2e.read_utf16(folder / "page01.ini") == text
