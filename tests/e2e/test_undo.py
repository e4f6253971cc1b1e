"""Undo and redo by real keyboard: a group with its items deleted by the Delete key and the
question's Yes, Ctrl+Z brings it back where it was, selected as before the delete, and it is saved
so, Ctrl+Y deletes it again."""
from run import wait_until
from test_items import PANEL, TITLE, shoot, start
from test_setup import click_button
from test_workspace import xdo

ITEMS = ["grp=0,Keep", "grp=0,Gone", "grp=1,inner one", "grp=1,inner two", "grp=0,Last"]
PAGE_FILE = "pag=Main\r\ncol=b0cbe0\r\nwnd=Box\r\npos=%d,%d,%d,%d\r\ncol=b6d7a8\r\n" % PANEL + "".join(
    line + "\r\n" for line in ITEMS)


def saved_items(e2e, folder):
    e2e.driver("save", TITLE)
    return [line for line in e2e.read_utf16(folder / "page01.ini").split("\r\n") if line.startswith("grp=")]


def test_a_deleted_group_comes_back_by_ctrl_z_and_goes_again_by_ctrl_y(e2e):
    folder = e2e.folder("undo")
    e2e.extract(3, folder / "config.ini")
    (folder / "page01.ini").write_bytes(b"\xff\xfe" + PAGE_FILE.encode("utf-16-le"))
    proc, screen = start(e2e, folder, "undo-1-start")
    x, y, w, h = PANEL

    def row(i):
        return screen.page_point(x + 60, y + 33 + 17 * i)

    tree = screen.page_point(x + 5, y + 25) + screen.page_point(x + w - 5, y + h - 35)
    shoot(e2e, "undo-1-start")

    # Only the row of "Gone" is selected: its items go with it.
    xdo("mousemove", *row(1))
    xdo("click", 1)
    # Away from the row, so that the pointer's hover is not part of the picture.
    xdo("mousemove", *screen.page_point(x + w + 200, y + h + 100))
    before = None

    def selected():
        nonlocal before
        before = shoot(e2e, "undo-2-selected")
        gone = row(1)
        return before.at(gone[0], gone[1]) != before.at(gone[0], row(4)[1])

    wait_until(selected, what="the group's row selected")
    xdo("key", "Delete")
    click_button(e2e, "Warning", "Yes")
    wait_until(lambda: saved_items(e2e, folder) == ["grp=0,Keep", "grp=0,Last"], what="the group deleted")
    shoot(e2e, "undo-3-deleted")

    xdo("key", "ctrl+z")
    wait_until(lambda: saved_items(e2e, folder) == ITEMS, what="the group back and saved")

    def same_tree():
        after = shoot(e2e, "undo-4-undone")
        return all(after.at(px, py) == before.at(px, py)
                   for py in range(tree[1], tree[3], 2) for px in range(tree[0], tree[2], 2))

    # The same rows, the group that came back selected as it was.
    wait_until(same_tree, what="the tree shown as before the delete")

    xdo("key", "ctrl+y")
    wait_until(lambda: saved_items(e2e, folder) == ["grp=0,Keep", "grp=0,Last"], what="the group deleted again")
    shoot(e2e, "undo-5-redone")
    e2e.close(TITLE, proc)
