"""A panel dragged by its caption with the plain mouse, as a new user drags it: pushed up over the
tab row it stops with its caption on the page, where it is grabbed again; released over another
page's tab it moves to that page, whole and on screen there, and one Ctrl+Z brings it back; the drag
with Ctrl works as before and is one step to undo too."""
from run import wait_until
from test_dragdrop import handled, hover_until, lead, shows_page, tab_of_second_page, two_pages
from test_workspace import PAGE, SECOND, TITLE, expect_panels, focus_program, panel_pos, snap, \
    start, xdo

SOURCE = (390, 60, 300, 210)
SOURCE_COLOUR = (0xC9, 0xDA, 0xF8)
NOTES = ((300, 300, 300, 210), (0xFF, 0xE5, 0x99), None)
# A neighbour that no drag of the other panel moves.
OTHER = ((30, 330, 300, 210), (0xB6, 0xD7, 0xA8), None)
FIRST_PAGE = ("pag=First\r\ncol=b0cbe0\r\n"
              "wnd=Source\r\npos=%d,%d,%d,%d\r\ncol=c9daf8\r\n" % SOURCE +
              "web=0,Moveme\r\nhttp://moveme.example/\r\n"
              "wnd=Other\r\npos=%d,%d,%d,%d\r\ncol=b6d7a8" % OTHER[0])


def caption_drag(p0, p1, before_release=None):
    """Presses on p0, leads the pointer to p1 in steps and releases there, the keys untouched."""
    xdo("mousemove", *p0)
    xdo("mousedown", 1)
    lead(p0, p1, steps=10)
    xdo("mousemove", *p1)
    if before_release:
        before_release()
    xdo("mouseup", 1)


def test_a_panel_dragged_onto_another_tab_moves_there_and_one_undo_brings_it_back(e2e):
    folder = two_pages(e2e, "panel-to-tab", FIRST_PAGE)
    proc, screen = start(e2e, folder, "panel-to-tab-1-start")
    focus_program()

    # Up over the tab row, beside the tabs: the panel stops at the page's top, its caption whole.
    p0 = screen.page_point(SOURCE[0] + 60, SOURCE[1] + 10)
    over_row = (p0[0], screen.top + 12)
    caption_drag(p0, over_row)
    at_top = (SOURCE[0], 0) + SOURCE[2:]
    screen = expect_panels(e2e, "panel-to-tab-2-at-top", [(at_top, SOURCE_COLOUR, None), OTHER])

    # Grabbed there again and moved down.
    p0 = screen.page_point(SOURCE[0] + 60, 10)
    p1 = (p0[0], p0[1] + 47)
    caption_drag(p0, p1)
    lower = (SOURCE[0], snap(p1[1]) - snap(p0[1])) + SOURCE[2:]
    assert lower[1] > 0
    screen = expect_panels(e2e, "panel-to-tab-3-grabbed-again", [(lower, SOURCE_COLOUR, None), OTHER])

    # The plain drag onto the second page's tab: the panel goes there, where it was on its page.
    tab = tab_of_second_page(screen)
    p0 = screen.page_point(SOURCE[0] + 60, lower[1] + 10)
    # The status bar says what letting go there does (looked at in the screenshot).
    caption_drag(p0, tab, lambda: wait_until(lambda: handled(e2e), what="the program to follow the drag") or
                 e2e.screenshot("panel-to-tab-4-over-the-tab"))
    wait_until(lambda: shows_page(e2e, screen, SECOND, "panel-to-tab-4-moved"), what="the second page")
    expect_panels(e2e, "panel-to-tab-4-moved", [(lower, SOURCE_COLOUR, None), NOTES])

    # One Ctrl+Z: the panel is back on the first page, which is shown again.
    xdo("key", "ctrl+z")
    wait_until(lambda: shows_page(e2e, screen, PAGE, "panel-to-tab-5-undone"), what="the first page again")
    expect_panels(e2e, "panel-to-tab-5-undone", [(lower, SOURCE_COLOUR, None), OTHER])

    # The drag with Ctrl works as before (over the tab, which shows that page, onto its empty area,
    # Ctrl let go), and is one step to undo as well.
    p0 = screen.page_point(SOURCE[0] + 60, lower[1] + 10)
    empty = screen.page_point(40, 40)
    xdo("mousemove", *p0)
    xdo("keydown", "ctrl")
    xdo("mousedown", 1)
    lead(p0, tab)
    hover_until(tab, lambda: shows_page(e2e, screen, SECOND, "panel-to-tab-6-ctrl-over-tab"), "the second page")
    xdo("keyup", "ctrl")
    lead(tab, empty)
    hover_until(empty, lambda: handled(e2e), "the program to follow the drag")
    xdo("mouseup", 1)
    expect_panels(e2e, "panel-to-tab-7-ctrl-dropped", [((30, 30) + SOURCE[2:], SOURCE_COLOUR, None), NOTES])
    xdo("key", "ctrl+z")
    wait_until(lambda: shows_page(e2e, screen, PAGE, "panel-to-tab-8-ctrl-undone"), what="the first page again")
    expect_panels(e2e, "panel-to-tab-8-ctrl-undone", [(lower, SOURCE_COLOUR, None), OTHER])

    e2e.close(TITLE, proc)
    first, second = e2e.read_utf16(folder / "page01.ini"), e2e.read_utf16(folder / "page02.ini")
    assert panel_pos(first, "Source") == lower and panel_pos(first, "Other") == OTHER[0], first
    assert "Moveme" in first and "wnd=Source" not in second, second
