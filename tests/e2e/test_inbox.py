"""Links from outside: a second start with "/add" or a "linkcellar:" request hands the link to the
organizer running on the data folder and ends; the link goes first into the "Inbox" panel of the first
page and is saved within the minute; refused ones add nothing and say so; hidden in the tray, the
organizer says "Kept: NAME" in a balloon."""
import subprocess
import time

from run import wait_until
from test_workspace import xdo

TITLE = "Quarnel Labs Linkcellar"


def data_folder(e2e, name, tray=False):
    folder = e2e.folder(name)
    e2e.extract(3, folder / "config.ini")
    e2e.extract(4, folder / "page01.ini")
    if tray:
        text = e2e.read_utf16(folder / "config.ini").replace("taskbarShow=1", "taskbarShow=2")
        assert "taskbarShow=2" in text
        (folder / "config.ini").write_bytes(b"\xff\xfe" + text.encode("utf-16-le"))
    return folder


def second_start(e2e, folder, *arguments):
    """Starts the program again with the arguments; it must end by itself, soon."""
    p = subprocess.Popen(["wine", str(folder / "Linkcellar.exe"), *arguments], cwd=str(folder),
                         stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    e2e.procs.append(p)
    assert e2e.wait_exit(p, 30) == 0
    # It made no window of its own that stayed.
    assert e2e.driver("list")[1].count(f"|{TITLE}\n") <= 1


def inbox_of(text):
    """The records of the "Inbox" panel in a page file's text, up to the next panel."""
    start = text.find("wnd=Inbox\r\n")
    if start < 0:
        return None
    end = text.find("\r\nwnd=", start + 1)
    return text[start:] if end < 0 else text[start:end]


def test_second_starts_hand_their_links_to_the_running_organizer(e2e):
    folder = data_folder(e2e, "inbox-hand-over")
    proc = e2e.start(folder)
    e2e.wait_window(TITLE)
    e2e.driver("wait-idle", TITLE)
    page = folder / "page01.ini"
    started = time.time()

    second_start(e2e, folder, "linkcellar:add?url=https%3A%2F%2Fkept.example%2F%3Fa%3D1%26b%3D2"
                              "&title=Kept%20%26%20sorted%20%C3%A9")
    second_start(e2e, folder, "/add", "https://second.example/", "Second one")
    # Saved by the minute's timer, without a close.
    wait_until(lambda: inbox_of(e2e.read_utf16(page)) is not None and "Second one" in e2e.read_utf16(page),
               80, step=0.5, what="the page file with the inbox")
    assert time.time() - started < 80
    inbox = inbox_of(e2e.read_utf16(page))
    # Newest first.
    assert inbox.index("web=0,Second one\r\nhttps://second.example/") < \
        inbox.index("web=0,Kept & sorted \u00e9\r\nhttps://kept.example/?a=1&b=2"), inbox
    info = e2e.window_info(TITLE)
    assert info["visible"] == 1 and info["minimized"] == 0
    e2e.screenshot("inbox-hand-over", crop=info)

    # Refused: a script, an address with a line break; nothing is added, and the box says why.
    saved = e2e.read_utf16(page)
    for request, reason in [
        ("linkcellar:add?url=javascript%3Aalert(document.cookie)&title=x", "is not a web, FTP or file address"),
        ("linkcellar:add?url=https%3A%2F%2Fa.example%2F%0D%0Aevil&title=x", "holds a line break"),
    ]:
        second_start(e2e, folder, request)
        wait_until(lambda: "|Error\n" in e2e.driver("list")[1] + "\n", what="the refusal")
        said = e2e.driver("texts", "Error")[1]
        assert "Linkcellar did not keep" in said and reason in said, said
        e2e.screenshot("inbox-refused")
        center = e2e.driver("center", "Error", "Ok")[1].split()
        xdo("mousemove", *center)
        xdo("click", 1)
        e2e.driver("wait-gone", "Error", "10")
    e2e.driver("save", TITLE)
    assert inbox_of(e2e.read_utf16(page)) == inbox_of(saved)
    e2e.close(TITLE, proc)
    assert "evil" not in e2e.read_utf16(page) and "javascript" not in e2e.read_utf16(page)


def test_without_a_running_organizer_the_start_keeps_the_link(e2e):
    folder = data_folder(e2e, "inbox-first-start")
    proc = e2e.start(folder, args=["/add", "https://first.example/", "First"])
    e2e.wait_window(TITLE)
    e2e.driver("wait-idle", TITLE)
    e2e.close(TITLE, proc)
    assert "web=0,First\r\nhttps://first.example/" in inbox_of(e2e.read_utf16(folder / "page01.ini"))


def test_a_link_kept_while_hidden_in_the_tray_shows_a_balloon(e2e):
    folder = data_folder(e2e, "inbox-tray", tray=True)
    proc = e2e.start(folder)
    e2e.wait_window(TITLE)
    e2e.driver("wait-idle", TITLE)
    # A real click on the icon hides the window into the tray.
    wait_until(lambda: "|Wine System Tray\n" in e2e.driver("list")[1] + "\n", what="the tray")
    tray = e2e.window_info("Wine System Tray")
    # The icon is the first one below the tray window's caption.
    icon = (tray["x"] + 12, tray["y"] + tray["h"] - 12)
    xdo("mousemove", *icon)
    xdo("click", 1)
    wait_until(lambda: e2e.window_info(TITLE)["visible"] == 0, what="the window hidden")

    xdo("mousemove", 600, 600)  # away from the icon, whose tip would hide the balloon

    def balloons():
        # The notification area's balloon is a tooltip window of its own, without a title.
        return {line.split()[0] for line in e2e.driver("list")[1].split("\n")
                if line.endswith(" tooltips_class32|")}
    before = balloons()
    second_start(e2e, folder, "linkcellar:add?url=https%3A%2F%2Ftray.example%2F&title=From%20the%20tray")
    wait_until(lambda: balloons() - before, what="the balloon")
    e2e.screenshot("inbox-tray-balloon", crop={"x": 0, "y": 0, "w": 400, "h": 160})
    assert e2e.window_info(TITLE)["visible"] == 0, "the window stays in the tray"

    xdo("mousemove", *icon)
    xdo("click", 1)
    wait_until(lambda: e2e.window_info(TITLE)["visible"] == 1, what="the window shown")
    e2e.driver("wait-idle", TITLE)
    info = e2e.window_info(TITLE)
    e2e.screenshot("inbox-tray-shown", crop=info)
    e2e.driver("save", TITLE)
    assert "web=0,From the tray\r\nhttps://tray.example/" in inbox_of(e2e.read_utf16(folder / "page01.ini"))
    e2e.close(TITLE, proc)
