"""The keyword launch in one motion by real keyboard: from another program, Ctrl+Alt+L calls the
organizer up with the find box taking the keys, "g cats" and Enter open the keyword's shortcut with
the words (the shell's call recorded through Wine's browser launcher), wherever the typing ends up."""
import subprocess

from run import wait_until
from test_items import PANEL, TITLE, recorder, start, type_text
from test_workspace import xdo

NOTEPAD = "Untitled - Notepad"
PAGE_FILE = ("pag=Main\r\ncol=b0cbe0\r\nwnd=Box\r\npos=%d,%d,%d,%d\r\ncol=b6d7a8\r\n" % PANEL
             + "web=0,[g] Search\r\nhttps://search.example/?q=$param$\r\n"
             + "grp=0,Other\r\n")


def shown(e2e):
    info = e2e.window_info(TITLE)
    return info["visible"] and not info["minimized"]


def focus_window(title):
    wid = subprocess.run(["xdotool", "search", "--name", title], capture_output=True, text=True).stdout.split()
    assert wid, f"no X window {title}"
    xdo("windowfocus", "--sync", wid[0])


def test_the_hot_key_then_a_keyword_and_enter_open_its_shortcut(e2e):
    folder = e2e.folder("keyword")
    e2e.extract(3, folder / "config.ini")
    (folder / "page01.ini").write_bytes(b"\xff\xfe" + PAGE_FILE.encode("utf-16-le"))
    log = recorder(e2e, folder)
    # The program the user works in when they call the organizer up.
    other = subprocess.Popen(["wine", "notepad"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    e2e.procs.append(other)
    try:
        e2e.wait_window(NOTEPAD)
        launch_from_another_program(e2e, folder, log)
    finally:
        subprocess.run(["wine", "reg", "delete", r"HKCU\Software\Wine\WineBrowser", "/v", "Browsers", "/f"],
                       capture_output=True, stdin=subprocess.DEVNULL)
        e2e.driver("close", NOTEPAD, check=False)
        e2e.wait_exit(other)


def launch_from_another_program(e2e, folder, log):
    proc, screen = start(e2e, folder, "keyword-1-start")
    x, y, w, h = PANEL
    # Worked in a panel, the pointer left there; then the key sends the organizer away.
    xdo("mousemove", *screen.page_point(x + w // 2, y + h - 60))
    xdo("click", 1)
    xdo("key", "ctrl+alt+l")
    wait_until(lambda: not shown(e2e), what="the organizer hidden by the key")

    focus_window(NOTEPAD)
    xdo("key", "ctrl+alt+l")
    wait_until(lambda: shown(e2e), what="the organizer called up by the key")
    # Typed at once, at a typist's pace: the first key brings up the find dialog, whose edit takes
    # the rest, and the row of what Enter opens leads its list.
    type_text("g cats")
    wait_until(lambda: "|Find\n" in e2e.driver("list")[1] + "\n", what="the find dialog")
    e2e.screenshot("keyword-2-typed")
    xdo("key", "Return")
    wait_until(lambda: log.exists() and "cats" in log.read_text(), what="the recorded open")
    assert log.read_text().split() == ["https://search.example/?q=cats"], log.read_text()
    e2e.close(TITLE, proc)
