"""Check links in the find dialog of the real program against a server on 127.0.0.1 that the test
runs: a fine link, a 404, a refused port, a redirect loop and a mail address; the failures listed
with their reasons in a column of their own beside the name, the mail address not asked for. The
failures then go to review in a new Inbox panel with one click, and Ctrl+Z in the list takes that
back."""
import http.server

from run import wait_until
from test_items import type_text, window_up
from test_update import LocalServer, dead_port
from test_workspace import focus_program, xdo

TITLE = "Quarnel Labs Linkcellar"
IDC_FD_RESULT = 2029


class Server(LocalServer):
    def __init__(self):
        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                if self.path.startswith("/loop"):
                    self.send_response(302)
                    self.send_header("Location", "/loop")
                elif self.path == "/gone":
                    self.send_response(404)
                else:
                    self.send_response(200)
                self.send_header("Content-Length", "0")
                self.end_headers()

            def log_message(self, *args):
                pass

        super().__init__(Handler)


def open_find_on(e2e, name, page):
    """The program on a folder holding this one page, its find dialog shown; the process, the folder
    and a reader of the dialog's result line."""
    folder = e2e.folder(name)
    e2e.extract(3, folder / "config.ini")
    (folder / "page01.ini").write_bytes(b"\xff\xfe" + page.encode("utf-16-le"))
    proc = e2e.start(folder)
    e2e.wait_window(TITLE)
    focus_program()
    xdo("key", "ctrl+f")
    window_up(e2e, "Find")
    e2e.driver("wait-idle", "Find")
    return proc, folder, lambda: e2e.driver("text", "Find", str(IDC_FD_RESULT))[1]


def click_button(e2e, text):
    """Clicks the find dialog's button of this text (its mnemonic's "&" included)."""
    x, y = map(int, e2e.driver("center", "Find", text)[1].split())
    xdo("mousemove", x, y)
    xdo("click", 1)


def test_check_links_lists_the_reasons(e2e):
    server = Server()
    try:
        base = f"http://127.0.0.1:{server.port}"
        links = [("Fine", f"{base}/"), ("Gone", f"{base}/gone"), ("Refused", f"http://127.0.0.1:{dead_port()}/"),
                 ("Loop", f"{base}/loop"), ("Mail", "mailto:someone@example.com")]
        page = "pag=Main\r\ncol=b0cbe0\r\nwnd=Links\r\npos=30,30,360,300\r\ncol=b6d7a8\r\n"
        page += "".join(f"web=0,{name}\r\n{url}\r\n" for name, url in links)
        proc, folder, result = open_find_on(e2e, "link-check", page)
        click_button(e2e, "Check links")
        wait_until(lambda: result().startswith("Checked 4 of 4"), what="the end of the check")
        assert result() == "Checked 4 of 4 links, 3 failed", result()
        e2e.screenshot("link-check-reasons", crop=e2e.window_info("Find"))

        # Nothing selected: every failure listed moves to the group "To review" of a new Inbox.
        saved = lambda: (e2e.driver("save", TITLE), e2e.read_utf16(folder / "page01.ini"))[1]
        click_button(e2e, "Move to &review")
        wait_until(lambda: result() == "3 link(s) moved to review", what="the move")
        text = saved()
        assert "wnd=Inbox" in text, text
        inbox = text[text.index("wnd=Inbox"):]
        assert all(f"web=1,{name}" in inbox for name in ("Gone", "Refused", "Loop")), inbox
        assert "grp=0,To review" in inbox and "Fine" not in inbox, inbox
        e2e.screenshot("link-check-moved-to-review")
        # Ctrl+Z in the dialog's list: the links back where they were, the inbox gone.
        lx, ly, lw, lh = map(int, e2e.driver("control", "Find", "2006")[1].split())
        xdo("mousemove", lx + lw // 2, ly + lh - 10)
        xdo("click", 1)
        xdo("key", "ctrl+z")
        wait_until(lambda: "wnd=Inbox" not in saved(), what="the move taken back")
        assert all(f"web=0,{name}" in saved() for name, _ in links)
        # A search leaves the check's list.
        ex, ey, ew, eh = map(int, e2e.driver("control", "Find", "2001")[1].split())
        xdo("mousemove", ex + ew // 2, ey + eh // 2)
        xdo("click", 1)
        type_text("fine")
        wait_until(lambda: result() == "1 item(s) found", what="the search")
        e2e.close(TITLE, proc)
    finally:
        server.stop()


def test_duplicates_are_listed_in_sets_under_their_address(e2e):
    page = "pag=Main\r\ncol=b0cbe0\r\nwnd=Links\r\npos=30,30,360,300\r\ncol=b6d7a8\r\n"
    page += "web=0,News\r\nhttps://news.example/\r\nweb=0,Docs\r\nhttps://docs.example/\r\nweb=0,Once\r\nhttps://once.example/\r\n"
    page += "wnd=More\r\npos=420,30,360,300\r\ncol=b6d7a8\r\n"
    page += "web=0,News again\r\nhttps://NEWS.example\r\nweb=0,Docs again\r\nhttps://docs.example/\r\n"
    page += "web=0,News third\r\nhttps://news.example/\r\n"
    proc, _, result = open_find_on(e2e, "duplicates", page)
    click_button(e2e, "&Duplicates")
    wait_until(lambda: result() == "5 link(s) in 2 set(s) of duplicates", what="the sets of duplicates")
    e2e.screenshot("duplicates-in-sets", crop=e2e.window_info("Find"))
    e2e.close(TITLE, proc)
