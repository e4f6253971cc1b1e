"""Two machines (two data folders) syncing through one shared folder, by real mouse and keyboard:
A adds a link and renames a panel and syncs by the page menu's "Sync now"; B, whose start found the
place away, deletes a link and moves another and syncs as it closes; A syncs again as it starts;
after a restart each shows all four changes. Then a copy on the place emptied elsewhere asks before
it applies, and "Keep this machine's" keeps the workspace. A sync that waits on a server that never
answers is stopped from the page menu."""
import shutil
import subprocess
import sys
import time

from run import ROOT, wait_until
from test_items import context_menu, menus_up, shoot, start, type_text, window_gone, window_up
from test_setup import click_button
from test_workspace import PAGE, drag, xdo

sys.path.insert(0, str(ROOT / "tests" / "tool"))
from lc_files import backup_pages, utf16  # noqa: E402
from silent_server import SilentServer  # noqa: E402

TITLE = "Quarnel Labs Linkcellar"
BOX = (30, 30, 300, 300)
OTHER = (360, 30, 300, 300)
LINKS = ["Alpha", "Beta", "Gamma", "Delta"]
PAGE_FILE = ("pag=Main\r\ncol=b0cbe0\r\nwnd=Box\r\npos=%d,%d,%d,%d\r\ncol=b6d7a8\r\n" % BOX +
             "".join(f"web=0,{n}\r\nhttps://{n.lower()}.example/\r\n" for n in LINKS) +
             "wnd=Other\r\npos=%d,%d,%d,%d\r\ncol=ffe599\r\nweb=0,Omega\r\nhttps://omega.example/" % OTHER)
COPY = "linkcellar-sync.bkp"


def machine(e2e, name, place):
    folder = e2e.folder(f"sync-{name}")
    e2e.extract(3, folder / "config.ini")
    config = e2e.read_utf16(folder / "config.ini")
    config += "".join(f"{k}={v}\r\n" for k, v in (("syncKind", 2), ("syncFolder", "Z:" + str(place).replace("/", "\\")),
                                                    ("syncMachine", name), ("syncEvery", 0)))
    (folder / "config.ini").write_bytes(utf16(config))
    (folder / "page01.ini").write_bytes(utf16(PAGE_FILE))
    return folder


def place_pages(place):
    copy = place / COPY
    return "\r\n".join(backup_pages(copy.read_bytes())) if copy.exists() else ""


def forget_last_sync(e2e, folder):
    config = e2e.read_utf16(folder / "config.ini").split("\r\n")
    kept = [line for line in config if not line.startswith("syncLast=")]
    (folder / "config.ini").write_bytes(utf16("\r\n".join(kept)))


def last_sync(e2e, folder):
    e2e.driver("save", TITLE)
    return next((line for line in e2e.read_utf16(folder / "config.ini").split("\r\n")
                 if line.startswith("syncLast=")), "")


def synced(e2e, folder, words="Synced"):
    """Waits until this start's sync is through, as config.ini records it."""
    wait_until(lambda: words in last_sync(e2e, folder), what=f"the sync telling {words!r}")


def start_machine(e2e, folder, name, screen=None):
    forget_last_sync(e2e, folder)
    # The pointer off the window, so that no hint covers what the status bar says of the sync.
    xdo("mousemove", 1270, 1010)
    return start(e2e, folder, name, screen, PAGE if screen else None)


def row(screen, panel, i):
    x, y, _, _ = panel
    return screen.page_point(x + 60, y + 33 + 17 * i)


def page_of(e2e, folder):
    return e2e.read_utf16(folder / "page01.ini")


def saved_page(e2e, folder):
    e2e.driver("save", TITLE)
    return page_of(e2e, folder)


def all_four(text):
    """A's added link and renamed panel, B's deleted link and the link moved into the other panel."""
    box = text.split("wnd=")[1]
    other = text.split("wnd=")[2]
    return ("https://added.example/" in box and other.startswith("Renamed\r\n") and "Beta" not in text
            and "Gamma" in other and "Gamma" not in box and text.count("web=") == 5)


def page_menu_last_entry(e2e, screen, shot):
    """Opens the page menu on the first tab and clicks its last entry ("Sync now" or "Stop sync",
    below the separator)."""
    tab = (screen.left + 22, screen.top + 16)
    xdo("mousemove", *tab)
    xdo("click", 3)
    wait_until(lambda: menus_up(e2e), what="the page menu")
    e2e.screenshot(shot)
    # The menu opens at the pointer.
    xdo("mousemove", tab[0] + 48, tab[1] + 115)
    xdo("click", 1)


def test_two_machines_sync_by_sync_now_and_on_close_and_an_emptied_copy_asks(e2e):
    place = e2e.out / "sync-place"
    shutil.rmtree(place, ignore_errors=True)
    place.mkdir(parents=True)
    a, b = machine(e2e, "A", place), machine(e2e, "B", place)

    # Each machine's first sync on start: the same workspace on both sides is kept once.
    for folder, name in ((a, "A"), (b, "B")):
        proc, screen = start_machine(e2e, folder, f"sync-{name}-1-first")
        synced(e2e, folder, "Synced")
        e2e.close(TITLE, proc)
    assert page_of(e2e, a) == page_of(e2e, b) == PAGE_FILE, page_of(e2e, b)
    assert place_pages(place) == PAGE_FILE

    # A: a link added through the item menu, the other panel renamed by a double click on its caption.
    proc, screen = start_machine(e2e, a, "sync-A-2-start")
    synced(e2e, a, "Synced")
    context_menu(e2e, screen.page_point(BOX[0] + 150, BOX[1] + 250), 3)  # Add Internet Shortcut
    window_up(e2e, "Add internet shortcut")
    type_text("Added by A")
    xdo("key", "Tab")
    type_text("https://added.example/")
    xdo("key", "Return")
    window_gone(e2e, "Add internet shortcut")
    xdo("mousemove", *screen.page_point(OTHER[0] + 150, OTHER[1] + 9))
    xdo("click", "--repeat", 2, "--delay", 80, 1)
    type_text("Renamed")
    xdo("key", "Return")
    page_menu_last_entry(e2e, screen, "sync-A-3-page-menu")
    wait_until(lambda: "https://added.example/" in place_pages(place) and "wnd=Renamed" in place_pages(place),
               what="A's changes on the place")
    shoot(e2e, "sync-A-4-synced")
    e2e.close(TITLE, proc)

    # B starts while the place is away (its sync fails quietly), then works on what it had.
    away = place.with_name("sync-place-away")
    place.rename(away)
    proc, screen = start_machine(e2e, b, "sync-B-2-start")
    synced(e2e, b, "folder does not exist")
    away.rename(place)
    xdo("mousemove", *row(screen, BOX, 1))  # Beta
    xdo("click", 1)
    xdo("key", "Delete")
    click_button(e2e, "Warning", "Yes")  # Delete selected items?
    wait_until(lambda: "Beta" not in saved_page(e2e, b), what="Beta deleted")
    # Gamma, now the second row, carried into the other panel.
    drag(row(screen, BOX, 1), screen.page_point(OTHER[0] + 150, OTHER[1] + 200))
    wait_until(lambda: "Gamma" in saved_page(e2e, b).split("wnd=")[2],
               what="Gamma moved")
    shoot(e2e, "sync-B-3-edited")
    e2e.close(TITLE, proc)
    assert all_four(page_of(e2e, b)), page_of(e2e, b)
    assert all_four(place_pages(place)), place_pages(place)

    # A syncs again as it starts; then both restarted show the same four changes.
    proc, screen = start_machine(e2e, a, "sync-A-5-again")
    synced(e2e, a, "Synced")
    e2e.close(TITLE, proc)
    for folder, name in ((a, "A"), (b, "B")):
        proc, _ = start_machine(e2e, folder, f"sync-{name}-6-restarted", screen)
        synced(e2e, folder, "Synced: 0 added, 0 removed, 0 changed")
        shoot(e2e, f"sync-{name}-7-all-four")
        e2e.close(TITLE, proc)
        assert all_four(page_of(e2e, folder)), (name, page_of(e2e, folder))
    assert page_of(e2e, a) == page_of(e2e, b)

    # A copy emptied elsewhere (a valid backup with one link left): A asks, "Keep this machine's"
    # keeps its workspace and gives the place A's links back.
    kept = page_of(e2e, a)
    emptied = e2e.folder("sync-emptied")
    (emptied / "Backup").mkdir()
    (emptied / "config.ini").write_bytes(utf16("pagCount=1\r\n"))
    (emptied / "page01.ini").write_bytes(utf16("pag=Main\r\ncol=b0cbe0\r\nwnd=Box\r\npos=30,30,300,300\r\n"
                                               "col=b6d7a8\r\nweb=0,Alpha\r\nhttps://alpha.example/"))
    lone = e2e.out / "sync-lone-place"
    shutil.rmtree(lone, ignore_errors=True)
    lone.mkdir()
    subprocess.run([str(e2e.native / "linkcellar-tool"), "sync", str(emptied), str(lone), "--machine", "C"],
                   check=True, capture_output=True)
    shutil.copyfile(lone / COPY, place / COPY)
    proc, screen = start_machine(e2e, a, "sync-A-8-emptied", screen)
    window_up(e2e, "Warning")
    question = e2e.driver("texts", "Warning")[1]
    assert "has lost 4 of 5 links since the last sync" in question, question
    e2e.screenshot("sync-A-9-question")
    click_button(e2e, "Warning", "Keep this machine's")
    window_gone(e2e, "Warning")
    synced(e2e, a)
    shoot(e2e, "sync-A-10-kept")
    e2e.close(TITLE, proc)
    assert page_of(e2e, a) == kept
    assert place_pages(place).count("web=") == 5, place_pages(place)


def test_a_sync_waiting_on_a_silent_server_is_stopped_from_the_page_menu(e2e):
    silent = SilentServer()
    try:
        folder = e2e.folder("sync-stop")
        e2e.extract(3, folder / "config.ini")
        config = e2e.read_utf16(folder / "config.ini")
        config += "".join(f"{k}={v}\r\n" for k, v in (("syncKind", 1), ("syncAddress", f"http://127.0.0.1:{silent.port}/dav/"),
                                                        ("syncMachine", "A"), ("syncEvery", 0)))
        (folder / "config.ini").write_bytes(utf16(config))
        (folder / "page01.ini").write_bytes(utf16(PAGE_FILE))
        # The sync on start waits for the server's answer (10 s at most): stopped long before.
        proc, screen = start_machine(e2e, folder, "sync-stop-1-start")
        page_menu_last_entry(e2e, screen, "sync-stop-2-page-menu")
        stopped_at = time.monotonic()
        synced(e2e, folder, "The sync was stopped")
        assert time.monotonic() - stopped_at < 6, "the stop waited for the request's time bound"
        # The window answers: its page menu opens again, offering the sync once more.
        xdo("mousemove", 1270, 1010)
        shoot(e2e, "sync-stop-3-stopped")
        xdo("mousemove", screen.left + 22, screen.top + 16)
        xdo("click", 3)
        wait_until(lambda: menus_up(e2e), what="the page menu after the stop")
        e2e.screenshot("sync-stop-4-page-menu-again")
        xdo("key", "Escape")
        wait_until(lambda: not menus_up(e2e), what="the page menu closed")
        e2e.close(TITLE, proc)
        assert page_of(e2e, folder) == PAGE_FILE
        assert not (folder / "sync-base.bkp").exists()
    finally:
        silent.close()
