"""The organizer by real keyboard alone: F6 takes the focus to the tabs, the find box, the panel and
the status bar in turn, and Shift+F10 opens the menu of the selected item at its row (where exactly
is the Windows tests'; here the screenshots are looked at)."""
from run import wait_until
from test_items import TITLE, menus_up, shoot, start
from test_workspace import focus_program, xdo

PANEL = (30, 30, 360, 420)
PAGE_FILE = "pag=Main\r\ncol=b0cbe0\r\nwnd=Box\r\npos=%d,%d,%d,%d\r\ncol=b6d7a8\r\n" % PANEL + \
    "grp=0,Keep\r\ngrp=0,Second\r\n"


def test_f6_goes_round_and_shift_f10_opens_the_item_menu_at_its_row(e2e):
    folder = e2e.folder("keys")
    e2e.extract(3, folder / "config.ini")
    (folder / "page01.ini").write_bytes(b"\xff\xfe" + PAGE_FILE.encode("utf-16-le"))
    proc, _ = start(e2e, folder, "keys-1-start")
    focus_program()
    # The keyboard starts in the panel's tree.
    xdo("key", "Down", "Down")  # "Second"
    xdo("key", "shift+F10")
    wait_until(lambda: menus_up(e2e), what="the item menu")
    shoot(e2e, "keys-3-item-menu")
    xdo("key", "Escape")
    wait_until(lambda: not menus_up(e2e), what="the menu closed")
    xdo("key", "F6")
    shoot(e2e, "keys-4-status-bar")
    xdo("key", "F6")
    shoot(e2e, "keys-2-tabs")
    xdo("key", "F6", "F6")  # the find box, then the panel's tree again
    xdo("key", "Up")  # "Keep"
    xdo("key", "shift+F10")
    wait_until(lambda: menus_up(e2e), what="the item menu again")
    shoot(e2e, "keys-5-item-menu-again")
    xdo("key", "Escape")
    wait_until(lambda: not menus_up(e2e), what="the menu closed again")
    e2e.close(TITLE, proc)
