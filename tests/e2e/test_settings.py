"""The settings dialog by real mouse and keyboard: the links of a favourites folder and a Firefox
profile prepared in the prefix imported into a new page, the workspace exported to HTML and the
file opened (the shell's call recorded through Wine's browser launcher), a backup made, a page
deleted and brought back by restoring the backup."""
import os
import pathlib
import shutil
import subprocess

from run import wait_until
from test_items import context_menu, recorder, window_gone, window_up
from test_workspace import Screen, focus_program, xdo

TITLE = "Quarnel Labs Linkcellar"
SETTINGS = "Settings"
BOOKMARKS = ('<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><H3>Tools</H3>\n<DL><p>\n'
             '<DT><A HREF="https://tools.example/">Tool box</A>\n</DL><p>\n'
             '<DT><A HREF="https://fox.example/">Fox page</A>\n</DL>\n')


def prefix_user():
    users = pathlib.Path(os.environ["WINEPREFIX"]) / "drive_c" / "users"
    return next(d for d in users.iterdir() if d.is_dir() and d.name not in ("Public", "Default"))


def url_file(url):
    return ("[InternetShortcut]\r\nURL=%s\r\n" % url).encode("ascii")


def prepare_browsers():
    """Favourites and a Firefox profile where the program looks for them; the folders to remove."""
    user = prefix_user()
    favorites = user / "Favorites"
    profiles = user / "AppData" / "Roaming" / "Mozilla" / "Firefox" / "Profiles"
    for d in (favorites / "News", profiles / "e2e.default"):
        d.mkdir(parents=True, exist_ok=True)
    (favorites / "Wiki.url").write_bytes(url_file("https://wiki.example/"))
    (favorites / "News" / "Daily.url").write_bytes(url_file("https://news.example/"))
    (profiles / "e2e.default" / "bookmarks.html").write_text(BOOKMARKS)
    return [favorites / "Wiki.url", favorites / "News", user / "AppData" / "Roaming" / "Mozilla"]


def reg(*args):
    subprocess.run(["wine", "reg", *args], check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def open_settings(e2e, tab_y=None):
    """Clicks the toolbar's Settings button (the last one), then the tab at this height."""
    main = e2e.window_info(TITLE)
    xdo("mousemove", main["x"] + main["w"] - 19, main["y"] + 26)
    xdo("click", 1)
    box = window_up(e2e, SETTINGS)
    if tab_y:
        xdo("mousemove", box["x"] + 60, box["y"] + tab_y)
        xdo("click", 1)
    return box


def click(box, x, y):
    xdo("mousemove", box["x"] + x, box["y"] + y)
    xdo("click", 1)


def answer(e2e, title, shot=None, key="Return"):
    window_up(e2e, title)
    if shot:
        e2e.screenshot(shot)
    xdo("key", key)
    window_gone(e2e, title)


def page_names(e2e, folder):
    names = []
    for path in sorted(folder.glob("page*.ini")):
        names.append(e2e.read_utf16(path).split("\r\n")[0])
    return names


def test_import_export_backup_delete_and_restore(e2e):
    folder = e2e.folder("settings")
    (folder / "Backup").mkdir()
    e2e.extract(3, folder / "config.ini")
    e2e.extract(4, folder / "page01.ini")
    made = prepare_browsers()
    log = recorder(e2e, folder)
    reg("add", r"HKCR\.htm", "/ve", "/d", "htmlfile", "/f")
    try:
        use_settings(e2e, folder, log)
    finally:
        reg("delete", r"HKCU\Software\Wine\WineBrowser", "/v", "Browsers", "/f")
        reg("delete", r"HKCR\.htm", "/f")
        for path in made:
            shutil.rmtree(path, ignore_errors=True) if path.is_dir() else path.unlink(missing_ok=True)


def use_settings(e2e, folder, log):
    proc = e2e.start(folder)
    e2e.wait_window(TITLE)
    wait_until(lambda: Screen(e2e, "settings-1-start") is not None, what="the painted workspace")
    focus_program()

    # Both browsers into a new page: their folders are found and checked when the page opens.
    box = open_settings(e2e, 79)
    e2e.screenshot("settings-2-import", crop=box)
    click(box, 502, 314)  # Import
    answer(e2e, "Info", "settings-3-imported")
    window_gone(e2e, SETTINGS)
    e2e.screenshot("settings-4-new-page")

    # Every page to HTML in the data folder (the list offers the shown page first), then opened
    # by the shell.
    box = open_settings(e2e, 104)
    click(box, 318, 92)  # Export page
    xdo("key", "Home")
    xdo("key", "Return")
    click(box, 362, 121)  # Export to
    xdo("key", "ctrl+a")
    xdo("type", "--delay", 30, "Z:" + str(folder).replace("/", "\\"))
    e2e.screenshot("settings-5-export", crop=box)
    click(box, 502, 314)  # Export
    answer(e2e, "Info")
    exported = folder / "export.htm"
    html = e2e.read_utf16(exported)
    for part in ("<h1>Main</h1>\r\n", "<h1>Imported links</h1>", "<h2>Internet Explorer</h2>",
                 "<a href='https://news.example/'>Daily</a>", "<h2>Mozilla Firefox</h2>", "<b>Tools</b>"):
        assert part in html, (part, html)
    wait_until(lambda: log.exists() and "export.htm" in log.read_text(), what="the exported file opened")

    # A backup under the name offered.
    box = open_settings(e2e, 129)
    e2e.screenshot("settings-6-backup", crop=box)
    click(box, 410, 303)  # Backup
    answer(e2e, "Info")
    backups = sorted(p.name for p in (folder / "Backup").glob("*-backup.bkp"))
    assert len(backups) == 1, backups

    # The imported page deleted through its tab's menu.
    screen = Screen(e2e, "settings-7-before-delete")
    context_menu(e2e, (screen.left + 95, screen.page_top - 12), 4)  # Delete Page
    answer(e2e, "Warning")
    e2e.close(TITLE, proc)
    assert page_names(e2e, folder) == ["pag=Main"], page_names(e2e, folder)

    # Back after a restart, by restoring the backup.
    proc = e2e.start(folder)
    e2e.wait_window(TITLE)
    focus_program()
    box = open_settings(e2e, 129)
    rows = [e.name for e in os.scandir(folder / "Backup") if e.name.endswith(".bkp")]
    row = sorted(rows).index(backups[0])  # Wine lists the folder in name order
    click(box, 250, 169 + 17 * row)
    e2e.screenshot("settings-8-restore", crop=box)
    click(box, 502, 303)  # Restore
    answer(e2e, "Warning", "settings-9-question")
    answer(e2e, "Info")
    e2e.screenshot("settings-10-restored")
    e2e.close(TITLE, proc)
    assert page_names(e2e, folder) == ["pag=Main", "pag=Imported links"], page_names(e2e, folder)
