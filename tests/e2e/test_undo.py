"""Undo and redo by real keyboard, the pointer left where a user leaves it: a group with its items
deleted by the Delete key and the question's Yes, Ctrl+Z brings it back where it was, selected as
before the delete, and it is saved so, Ctrl+Y deletes it again, also while the tip of its row shows; a
page deleted from its tab's menu comes back by Ctrl+Z after a click into the page shown in its place."""
from run import wait_until
from test_items import PANEL, TITLE, context_menu, shoot, start
from test_setup import click_button
from test_workspace import PAGE, SECOND, SECOND_PAGE, Screen, two_pages, xdo

ITEMS = ["grp=0,Keep", "grp=0,Gone", "grp=1,inner one", "grp=1,inner two", "grp=0,Last"]
PAGE_FILE = "pag=Main\r\ncol=b0cbe0\r\nwnd=Box\r\npos=%d,%d,%d,%d\r\ncol=b6d7a8\r\n" % PANEL + "".join(
    line + "\r\n" for line in ITEMS)


def items_in(e2e, folder):
    return [line for line in e2e.read_utf16(folder / "page01.ini").split("\r\n") if line.startswith("grp=")]


def saved_items(e2e, folder):
    e2e.driver("save", TITLE)
    return items_in(e2e, folder)


def start_with_items(e2e, name):
    folder = e2e.folder(name)
    e2e.extract(3, folder / "config.ini")
    (folder / "page01.ini").write_bytes(b"\xff\xfe" + PAGE_FILE.encode("utf-16-le"))
    proc, screen = start(e2e, folder, name + "-1-start")
    return folder, proc, screen


def test_a_deleted_group_comes_back_by_ctrl_z_and_goes_again_by_ctrl_y(e2e):
    folder, proc, screen = start_with_items(e2e, "undo")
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


TIP_FILL = (255, 255, 230)


def tip_shown(e2e, point, name):
    """Whether the tip is up over the point, as the screen shows it."""
    if "LcToolTip|" not in e2e.driver("list")[1]:
        return False
    shot = shoot(e2e, name)
    return shot.bbox(TIP_FILL, (point[0] - 60, point[1] - 12, point[0] + 60, point[1] + 12)) is not None


def test_redo_with_the_pointer_resting_on_the_row_and_its_tip_shown(e2e):
    folder, proc, screen = start_with_items(e2e, "undo-tip")
    x, y, w, h = PANEL
    gone = screen.page_point(x + 60, y + 33 + 17)
    kept = ["grp=0,Keep", "grp=0,Last"]

    xdo("mousemove", *gone)
    xdo("click", 1)
    xdo("key", "Delete")
    click_button(e2e, "Warning", "Yes")
    wait_until(lambda: saved_items(e2e, folder) == kept, what="the group deleted")
    # Back on the row, where the tip of the row now there comes up; the group comes back under it.
    xdo("mousemove", *gone)
    wait_until(lambda: tip_shown(e2e, gone, "undo-tip-2-deleted"), what="the tip of the row under the pointer")
    xdo("key", "ctrl+z")
    wait_until(lambda: saved_items(e2e, folder) == ITEMS, what="the group back")
    wait_until(lambda: tip_shown(e2e, gone, "undo-tip-3-undone"), what="the tip over the group brought back")

    xdo("key", "ctrl+y")
    wait_until(lambda: saved_items(e2e, folder) == kept, seconds=10, what="the group deleted again")
    shoot(e2e, "undo-tip-4-redone")
    e2e.close(TITLE, proc)
    assert items_in(e2e, folder) == kept


def test_a_deleted_page_comes_back_by_ctrl_z_after_a_click_into_the_next_page(e2e):
    folder = two_pages(e2e, "undo-page")
    first = e2e.read_utf16(folder / "page01.ini")
    proc, screen = start(e2e, folder, "undo-page-1-start")

    def shown(colour, name):
        return Screen(e2e, name).shot.at(*screen.page_point(5, 5)) == colour

    context_menu(e2e, (screen.left + 22, screen.top + 16), 4, "undo-page-2-menu")  # Delete Page
    click_button(e2e, "Warning", "Yes")
    wait_until(lambda: shown(SECOND, "undo-page-3-deleted"), what="the second page in place of the first")
    # Into the tree of the Notes panel (at 300, 300), where the pointer then stays.
    xdo("mousemove", *screen.page_point(300 + 60, 300 + 60))
    xdo("click", 1)
    xdo("key", "ctrl+z")
    wait_until(lambda: shown(PAGE, "undo-page-4-undone"), what="the first page back")
    assert e2e.driver("answers", TITLE, "1000", check=False)[0] == 0, "the window does not answer"
    e2e.close(TITLE, proc)
    assert e2e.read_utf16(folder / "page01.ini") == first
    assert e2e.read_utf16(folder / "page02.ini") == SECOND_PAGE
