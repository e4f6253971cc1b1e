"""The update check of the real program against a server on 127.0.0.1 that the test runs. The program
built for these tests has its web site at a plain-http address, so the system's proxy setting (the
prefix's Internet settings) can send its request to the test's server: a due date asks once and
moves the date by 30 days, Yes opens the home page, and an answer of 1.0, a 404, a dead server or
one that never answers ask nothing. How long each start took to show the window is printed."""
import datetime
import http.server
import shutil
import socket
import subprocess
import threading
import time
import urllib.parse

from run import wait_until
from test_items import recorder
from test_setup import click_button, texts, window_titles
from test_workspace import focus_program

TITLE = "Quarnel Labs Linkcellar"
SETTINGS = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Internet Settings"
QUESTION = "New Linkcellar version is available!"


class LocalServer:
    """An HTTP server of the test on a free port of 127.0.0.1, each request on a thread of its own."""

    def __init__(self, handler):
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.httpd.daemon_threads = True
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class UpdateServer(LocalServer):
    """Answers every request with the status and body it is set to; `hold` keeps the connection open
    without an answer until the server stops."""

    def __init__(self):
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                server.requests.append((self.path, self.headers.get("User-Agent")))
                if server.hold:
                    server.released.wait(60)
                    return
                body = server.body.encode()
                self.send_response(server.status)
                self.send_header("Content-Type", "text/plain")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.requests = []
        self.status, self.body, self.hold = 200, "1.0", False
        self.released = threading.Event()
        super().__init__(Handler)

    def stop(self):
        self.released.set()
        super().stop()


def use_proxy(port):
    for args in (["/v", "ProxyEnable", "/t", "REG_DWORD", "/d", "1"],
                 ["/v", "ProxyServer", "/t", "REG_SZ", "/d", f"127.0.0.1:{port}"]):
        subprocess.run(["wine", "reg", "add", SETTINGS, *args, "/f"], check=True, capture_output=True,
                       stdin=subprocess.DEVNULL)


def no_proxy():
    for name in ("ProxyEnable", "ProxyServer"):
        subprocess.run(["wine", "reg", "delete", SETTINGS, "/v", name, "/f"], capture_output=True,
                       stdin=subprocess.DEVNULL)


def dead_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def folder_with_date(e2e, name, date):
    folder = e2e.out / name
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    e2e.pack("clear-marker", str(e2e.build / "Linkcellar-e2e.exe"), str(folder / "Linkcellar.exe"))
    text = f"pagCount=0\r\npos=60,40,900,640\r\nupdateCheck={date}\r\n"
    (folder / "config.ini").write_bytes(b"\xff\xfe" + text.encode("utf-16-le"))
    return folder


def config_value(e2e, folder, key):
    values = dict(line.split("=", 1) for line in e2e.read_utf16(folder / "config.ini").split("\r\n") if "=" in line)
    return values.get(key)


def start_timed(e2e, folder, case):
    began = time.time()
    proc = e2e.start(folder)
    e2e.wait_window(TITLE)
    print(f"  update check, {case}: main window after {time.time() - began:.2f} s", flush=True)
    return proc


def asks_nothing(e2e, folder, server, case, expect_request=True):
    before = len(server.requests)
    proc = start_timed(e2e, folder, case)
    if expect_request:
        wait_until(lambda: len(server.requests) > before, what=f"the request ({case})")
    e2e.driver("wait-idle", TITLE)
    assert "|Info\n" not in window_titles(e2e) + "\n", case
    e2e.close(TITLE, proc)


def test_update_check_through_a_local_server(e2e):
    today = datetime.date.today()
    later = (today + datetime.timedelta(days=30)).isoformat()
    server = UpdateServer()
    opened = recorder(e2e, e2e.out)
    opened.unlink(missing_ok=True)
    try:
        use_proxy(server.port)

        # Due today, and the site names another version: one question; No; the date moves on.
        server.body = "1.1"
        folder = folder_with_date(e2e, "update-due", today.isoformat())
        proc = start_timed(e2e, folder, "due, answer 1.1")
        wait_until(lambda: "|Info\n" in window_titles(e2e) + "\n", what="the question")
        assert QUESTION in texts(e2e, "Info")
        assert len(server.requests) == 1, server.requests
        url, agent = server.requests[0]
        asked = urllib.parse.urlsplit(url)
        assert (asked.hostname, asked.path, asked.query, agent) == ("linkcellar.test", "/last-ver", "v=v1.0",
                                                                    "Orbwright"), server.requests
        e2e.screenshot("update-question", crop=e2e.window_info("Info"))
        click_button(e2e, "Info", "No")
        wait_until(lambda: "|Info\n" not in window_titles(e2e) + "\n", what="the question answered")
        e2e.close(TITLE, proc)
        assert config_value(e2e, folder, "updateCheck") == later
        assert not opened.exists()
        # Not due again for 30 days: no request at all.
        asks_nothing(e2e, folder, server, "not due", expect_request=False)
        assert len(server.requests) == 1 and config_value(e2e, folder, "updateCheck") == later

        # A date long past, an answer with more lines: Yes opens the home page with the version.
        server.body = "2.0\r\nnotes\r\n"
        folder = folder_with_date(e2e, "update-yes", "2001-02-03")
        proc = start_timed(e2e, folder, "overdue, answer 2.0")
        wait_until(lambda: "|Info\n" in window_titles(e2e) + "\n", what="the question")
        click_button(e2e, "Info", "Yes")
        wait_until(lambda: opened.exists() and "http://linkcellar.test/?v1.0" in opened.read_text(),
                   what="the home page opened")
        focus_program()
        e2e.close(TITLE, proc)
        assert config_value(e2e, folder, "updateCheck") == later

        # Nothing to ask: the same version, a missing page, a server that never answers, none at all.
        server.body = "1.0\r\n"
        asks_nothing(e2e, folder_with_date(e2e, "update-same", today.isoformat()), server, "answer 1.0")
        server.status, server.body = 404, "2.0"
        asks_nothing(e2e, folder_with_date(e2e, "update-404", today.isoformat()), server, "404")
        server.hold = True
        asks_nothing(e2e, folder_with_date(e2e, "update-hold", today.isoformat()), server, "no answer")
        use_proxy(dead_port())
        folder = folder_with_date(e2e, "update-dead", today.isoformat())
        asks_nothing(e2e, folder, server, "dead server", expect_request=False)
        assert config_value(e2e, folder, "updateCheck") == later
    finally:
        no_proxy()
        server.stop()
