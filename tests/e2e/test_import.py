"""Importing browsers as a user finds them today: an Edge profile with its Bookmarks file, a Firefox
profile that keeps its bookmarks only in a daily backup (no bookmarks.html), and a favourite whose
address only its Unicode section holds. The settings dialog's import page is opened from the
toolbar, the import run with the mouse, the report looked at, and the panels found in the page
file after the program has closed."""
import json
import os
import pathlib
import shutil

from run import wait_until
from test_items import PAGE_FILE, TITLE, start, window_gone, window_up
from test_workspace import xdo

IDC_TB_SETTINGS = 2007
FIRST_TAB = 5000
IMPORT_TAB = FIRST_TAB + 1
IDOK = 1
IDC_MB_TEXT = 10001
IDC_MB_BUTTON1 = 20003

EDGE = {
    "checksum": "4f1c", "version": 1,
    "roots": {
        "bookmark_bar": {"type": "folder", "name": "Favorites bar", "children": [
            {"type": "url", "name": "Caf\u00e9 du Monde", "url": "https://cafe.example/"},
            {"type": "folder", "name": "Work", "children": [
                {"type": "url", "name": "Tickets", "url": "https://tickets.example/"}]}]},
        "other": {"type": "folder", "name": "Other favorites", "children": [
            {"type": "url", "name": "Later", "url": "https://later.example/"}]},
        "synced": {"type": "folder", "name": "Mobile favorites", "children": []}}}

FIREFOX = {
    "root": "placesRoot", "type": "text/x-moz-place-container", "typeCode": 2, "children": [
        {"root": "bookmarksMenuFolder", "type": "text/x-moz-place-container", "typeCode": 2, "title": "menu",
         "children": [
             {"title": "Mozilla", "type": "text/x-moz-place", "typeCode": 1, "uri": "https://mozilla.example/"},
             {"title": "Wiki", "type": "text/x-moz-place", "typeCode": 1, "keyword": "w",
              "uri": "https://wiki.example/?search=%s"}]},
        {"root": "toolbarFolder", "type": "text/x-moz-place-container", "typeCode": 2, "title": "toolbar",
         "children": [{"title": "News", "type": "text/x-moz-place", "typeCode": 1,
                       "uri": "https://news.example/"}]}]}


def jsonlz4(data):
    """A Firefox backup whose LZ4 block is one run of literals, which every decoder must take."""
    n = len(data)
    block = bytes([min(n, 15) << 4])
    if n >= 15:
        block += b"\xff" * ((n - 15) // 255) + bytes([(n - 15) % 255])
    return b"mozLz40\0" + n.to_bytes(4, "little") + block + data


def user_folder():
    users = pathlib.Path(os.environ["WINEPREFIX"]) / "drive_c" / "users"
    return next(p for p in users.iterdir() if p.name != "Public" and p.is_dir() and not p.is_symlink())


# The import page's button, told from the settings dialog's own Ok by its text (mnemonic included).
IMPORT_BUTTON = "I&mport"


def click_control(e2e, title, control, text=None):
    args = ["control", title, str(control)] + ([text] if text else [])
    x, y, w, h = map(int, e2e.driver(*args)[1].split())
    xdo("mousemove", x + w // 2, y + h // 2)
    xdo("click", 1)


def open_import_page(e2e, folder, name):
    """Starts the program on a page of its own in the data folder and opens the settings dialog's
    import page from the toolbar; the program's process."""
    e2e.extract(3, folder / "config.ini")
    (folder / "page01.ini").write_bytes(b"\xff\xfe" + PAGE_FILE.encode("utf-16-le"))
    proc, _ = start(e2e, folder, name + "-1-start")
    click_control(e2e, TITLE, IDC_TB_SETTINGS)
    window_up(e2e, "Settings")
    click_control(e2e, "Settings", IMPORT_TAB)
    wait_until(lambda: e2e.driver("control", "Settings", str(IDOK), IMPORT_BUTTON, check=False)[0] == 0,
               what="the import page")
    return proc


def test_edge_and_firefox_backup_import_as_panels_with_a_report(e2e):
    home = user_folder()
    edge = home / "AppData/Local/Microsoft/Edge/User Data"
    profiles = home / "AppData/Roaming/Mozilla/Firefox/Profiles"
    favourite = home / "Favorites" / "Stra\u00dfe.url"
    placed = [edge.parent, profiles.parent.parent, favourite]
    (edge / "Default").mkdir(parents=True)
    (edge / "Default/Bookmarks").write_text(json.dumps(EDGE, indent=3), encoding="utf-8")
    backups = profiles / "k3x9.default-release/bookmarkbackups"
    backups.mkdir(parents=True)
    (backups / "bookmarks-2026-12-18_3_abc.jsonlz4").write_bytes(jsonlz4(json.dumps(FIREFOX).encode()))
    favourite.parent.mkdir(parents=True, exist_ok=True)
    favourite.write_bytes(b"[InternetShortcut]\r\nURL=https://stra?e.example/\r\n"
                          b"[InternetShortcut.W]\r\nURL=https://stra+AN8-e.example/\r\n")
    try:
        run_import(e2e)
    finally:
        for path in placed:
            shutil.rmtree(path, ignore_errors=True) if path.is_dir() else path.unlink(missing_ok=True)


def run_import(e2e):
    folder = e2e.folder("import")
    proc = open_import_page(e2e, folder, "import")
    e2e.screenshot("import-2-page", crop=e2e.window_info("Settings"))

    click_control(e2e, "Settings", IDOK, IMPORT_BUTTON)
    window_gone(e2e, "Settings")
    window_up(e2e, "Info")
    e2e.screenshot("import-3-report", crop=e2e.window_info("Info"))
    assert e2e.driver("text", "Info", str(IDC_MB_TEXT))[1].split("\n") == [
        "1 links imported from Internet Explorer (1 found, 0 already present, 0 unreadable)",
        "3 links imported from Mozilla Firefox (3 found, 0 already present, 0 unreadable)",
        "3 links imported from Microsoft Edge (3 found, 0 already present, 0 unreadable)"]
    click_control(e2e, "Info", IDC_MB_BUTTON1)
    window_gone(e2e, "Info")
    e2e.driver("wait-idle", TITLE)
    e2e.screenshot("import-4-panels")
    e2e.close(TITLE, proc)

    page = e2e.read_utf16(folder / "page02.ini").split("\r\n")
    assert page[0] == "pag=Imported links", page[:3]

    def panel(name):
        start_at = page.index("wnd=" + name)
        end = next((i for i in range(start_at + 1, len(page)) if page[i].startswith("wnd=")), len(page))
        return page[start_at:end]

    ie, firefox, edge = panel("Internet Explorer"), panel("Mozilla Firefox"), panel("Microsoft Edge")
    assert ie[1].startswith("pos=0,15,") and "https://stra\u00dfe.example/" in ie, ie
    assert firefox[1].startswith("pos=510,15,"), firefox
    for line in ("grp=0,Bookmarks Toolbar", "web=1,News", "web=0,Mozilla", "web=0,Wiki (w)",
                 "https://wiki.example/?search=$param$"):
        assert line in firefox, (line, firefox)
    assert edge[1].startswith("pos=1020,15,"), edge
    for line in ("grp=0,Favorites bar", "grp=1,Work", "web=2,Tickets", "web=1,Caf\u00e9 du Monde",
                 "grp=0,Other favorites", "web=1,Later"):
        assert line in edge, (line, edge)
    assert "Mobile favorites" not in "\n".join(edge)


IDC_SI_IE = 2014
IDC_SI_FILE_BROWSE = 2050

EDGE_EXPORT = ("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<!-- This is an automatically generated file.\n"
               "     It will be read and overwritten.\n     DO NOT EDIT! -->\n<META HTTP-EQUIV=\"Content-Type\" "
               "CONTENT=\"text/html; charset=UTF-8\">\n<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n"
               "    <DT><H3 ADD_DATE=\"1702900000\" LAST_MODIFIED=\"0\" PERSONAL_TOOLBAR_FOLDER=\"true\">Favorites bar</H3>\n"
               "    <DL><p>\n        <DT><A HREF=\"https://maps.example/\" ADD_DATE=\"1702900001\">Karten</A>\n"
               "        <DT><A HREF=\"https://apple.example/\" ADD_DATE=\"1702900002\" ICON=\"data:image/png;base64,iVBO\">"
               "Apple</A>\n    </DL><p>\n</DL><p>\n")


def test_a_bookmarks_file_picked_with_the_file_open_dialog(e2e):
    folder = e2e.folder("import-file")
    export = folder / "favorites_18_12_2026.html"
    export.write_text(EDGE_EXPORT, encoding="utf-8")
    proc = open_import_page(e2e, folder, "import-file")
    # This prefix has only an empty Favorites folder: Internet Explorer is not ticked.
    assert e2e.driver("text", "Settings", str(IDC_SI_IE))[1].strip() == \
        "Import Favorites from &Internet Explorer (not found)"
    click_control(e2e, "Settings", IDC_SI_FILE_BROWSE)
    window_up(e2e, "Open")
    xdo("type", "--delay", 20, "Z:" + str(export).replace("/", "\\"))
    xdo("key", "Return")
    window_gone(e2e, "Open")
    e2e.driver("wait-idle", "Settings")
    e2e.screenshot("import-file-2-page", crop=e2e.window_info("Settings"))

    click_control(e2e, "Settings", IDOK, IMPORT_BUTTON)
    window_up(e2e, "Info")
    assert e2e.driver("text", "Info", str(IDC_MB_TEXT))[1] == \
        "2 links imported from favorites_18_12_2026 (2 found, 0 already present, 0 unreadable)"
    click_control(e2e, "Info", IDC_MB_BUTTON1)
    window_gone(e2e, "Info")
    e2e.close(TITLE, proc)

    page = e2e.read_utf16(folder / "page02.ini").split("\r\n")
    assert page[0] == "pag=Imported links", page[:3]
    assert "wnd=favorites_18_12_2026" in page and "grp=0,Favorites bar" in page and "web=1,Karten" in page, page
