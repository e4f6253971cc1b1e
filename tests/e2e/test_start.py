"""Starting the organizer: window placement from config.ini, the file rewritten on close, setup mode."""
from run import wait_until

TITLE = "Quarnel Labs Linkcellar"
KEY_ORDER = ["pagCount", "pagCurrent", "pos", "editMode", "gridSnap", "gridSize", "taskbarShow",
             "exportFolder", "exportFile", "updateCheck", "autoBackup", "hotKey", "findOn", "findPos"]


def test_default_config_places_window_and_close_rewrites_it(e2e):
    folder = e2e.folder("default-config")
    e2e.extract(3, folder / "config.ini")
    e2e.extract(4, folder / "page01.ini")  # the page the default configuration counts
    (folder / "config.ini").write_bytes(e2e.read_bytes_marked(folder / "config.ini"))
    proc = e2e.start(folder)
    e2e.wait_window(TITLE)
    info = e2e.window_info(TITLE)
    assert (info["x"], info["y"], info["w"], info["h"]) == (99, 7, 1015, 740), info
    assert info["maximized"] == 0, info
    e2e.screenshot("start-default", crop=info)
    e2e.close(TITLE, proc)
    assert "written-by-test" not in e2e.read_utf16(folder / "config.ini"), "config.ini was not rewritten"
    text = e2e.read_utf16(folder / "config.ini")
    assert text.endswith("\r\n") and "\n" not in text.replace("\r\n", ""), "lines end with CR LF"
    keys = [line.split("=", 1)[0] for line in text.split("\r\n") if line]
    assert keys == KEY_ORDER, keys
    values = dict(line.split("=", 1) for line in text.split("\r\n") if line)
    assert values["pos"] == "99,7,1015,740", values["pos"]
    assert values["editMode"] == "1" and values["gridSize"] == "15"
    # The first start of the day made the automatic backup, and the file names it.
    assert (folder / "Backup" / values["autoBackup"]).read_bytes()[:6] == b"bkp v1", values["autoBackup"]


def test_without_config_the_window_starts_maximised(e2e):
    folder = e2e.folder("no-config")
    proc = e2e.start(folder)
    e2e.wait_window(TITLE)
    wait_until(lambda: e2e.window_info(TITLE)["maximized"] == 1, what="a maximised window")
    e2e.screenshot("start-maximised")
    e2e.close(TITLE, proc)
    assert (folder / "config.ini").exists()


def test_marker_still_set_runs_setup_not_the_organizer(e2e):
    folder = e2e.folder("setup-mode")
    (folder / "Linkcellar.exe").write_bytes(e2e.exe.read_bytes())  # the copy that keeps its marker
    proc = e2e.start(folder)
    wait_until(lambda: "|Setup\n" in e2e.driver("list")[1] + "\n", what="the setup wizard")
    assert TITLE not in e2e.driver("list")[1]
    e2e.screenshot("setup-mode")
    e2e.close("Setup", proc)


def test_setup_marker_occurs_once_and_the_installed_copy_has_none(e2e):
    marker = bytes([0x77, 0xEE, 0xEE, 0x11])
    assert e2e.exe.read_bytes().count(marker) == 1
    folder = e2e.folder("marker")
    assert (folder / "Linkcellar.exe").read_bytes().count(marker) == 0
