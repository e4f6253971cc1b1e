#!/usr/bin/env python3
"""Sync through a real WebDAV server: Apache httpd with mod_dav on 127.0.0.1, started here with a
configuration of its own and Basic authentication, then the Windows WebDAV tests and the Windows
linkcellar-tool under Wine against it.

usage: webdav_apache_test.py WINE SYNC_WEBDAV_TEST_EXE LINKCELLAR_TOOL_EXE
"""
import base64
import os
import pathlib
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

from lc_files import backup_pages, utf16
from silent_server import SilentServer

WINE, SYNC_TEST, TOOL = sys.argv[1:4]
USER, PASSWORD = "alice", "s3cret-for-tests"
MODULES = ["mpm_event", "authz_core", "authz_user", "authn_core", "authn_file", "auth_basic", "dav", "dav_fs"]
failures, passes = [], []


def check(name, condition, detail=""):
    print(("ok   " if condition else "FAIL ") + name + ("" if condition else f": {detail}"), flush=True)
    (passes if condition else failures).append(name)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for_port(port, deadline):
    while time.monotonic() < deadline:
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.5):
                return True
        except OSError:
            time.sleep(0.05)
    return False


class Apache:
    def __init__(self, root):
        self.root = root
        self.www = root / "www"
        (self.www / "dav").mkdir(parents=True)
        (self.www / "broken").mkdir()
        (root / "lock").mkdir()
        subprocess.run(["htpasswd", "-b", "-c", str(root / "htpasswd"), USER, PASSWORD], check=True,
                       capture_output=True)
        if os.geteuid() == 0:
            # Started as root, Apache works as www-data: its folders must be that user's.
            import pwd
            www = pwd.getpwnam("www-data")
            for folder in (self.www, self.www / "dav", self.www / "broken", root / "lock"):
                os.chown(folder, www.pw_uid, www.pw_gid)
        self.conf = root / "httpd.conf"

    def configure(self, port):
        lines = [f"ServerRoot /usr/lib/apache2", f"Listen 127.0.0.1:{port}", "ServerName 127.0.0.1",
                 f"PidFile {self.root}/httpd.pid", f"ErrorLog {self.root}/error.log", f"DavLockDB {self.root}/lock/dav"]
        lines += [f"LoadModule {m}_module modules/mod_{m}.so" for m in MODULES]
        if os.geteuid() == 0:
            lines += ["User www-data", "Group www-data"]
        lines += [f"DocumentRoot {self.www}",
                  f"<Directory {self.www}/dav>", "Dav On", "AuthType Basic", "AuthName sync",
                  f"AuthUserFile {self.root}/htpasswd", "Require valid-user", "</Directory>",
                  # A password file that is not there: every request is a server error (500).
                  f"<Directory {self.www}/broken>", "Dav On", "AuthType Basic", "AuthName sync",
                  f"AuthUserFile {self.root}/missing", "Require valid-user", "</Directory>"]
        self.conf.write_text("\n".join(lines) + "\n")

    def start(self):
        for _ in range(5):
            self.port = free_port()
            self.configure(self.port)
            r = subprocess.run(["apache2", "-f", str(self.conf), "-k", "start"], capture_output=True, text=True)
            if r.returncode == 0 and wait_for_port(self.port, time.monotonic() + 10):
                return True
            self.stop()
        return False

    def stop(self):
        pid_file = self.root / "httpd.pid"
        subprocess.run(["apache2", "-f", str(self.conf), "-k", "stop"], capture_output=True)
        deadline = time.monotonic() + 10
        while pid_file.exists() and time.monotonic() < deadline:
            time.sleep(0.05)


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def mkcol(url):
    request = urllib.request.Request(url, method="MKCOL")
    request.add_header("Authorization", "Basic " + base64.b64encode(f"{USER}:{PASSWORD}".encode()).decode())
    return urllib.request.urlopen(request, timeout=10).status


def tool(*args, password=PASSWORD, timeout=120):
    env = dict(os.environ, LINKCELLAR_SYNC_PASSWORD=password)
    start = time.monotonic()
    r = subprocess.run([WINE, TOOL, *map(str, args)], capture_output=True, env=env, timeout=timeout)
    r.seconds = time.monotonic() - start
    r.err = r.stderr.decode("utf-8", "replace").replace("\r", "")
    return r


def machine(root, name, links):
    folder = root / name
    (folder / "Backup").mkdir(parents=True)
    (folder / "config.ini").write_bytes(utf16("pagCount=1\r\n"))
    page = "pag=Main\r\ncol=b0cbe0\r\nwnd=Links\r\npos=0,0,200,300\r\ncol=ffffff" + "".join(
        f"\r\nweb=0,{n}\r\nhttp://{n.lower().replace(' ', '-')}" for n in links)
    (folder / "page01.ini").write_bytes(utf16(page))
    return folder


if not shutil.which("apache2") or not shutil.which("htpasswd"):
    print("FAIL apache2 and apache2-utils are needed (scripts/deps.sh installs them)")
    sys.exit(1)

with tempfile.TemporaryDirectory() as tmp:
    root = pathlib.Path(tmp)
    root.chmod(0o755)
    apache = Apache(root)
    if not apache.start():
        print("FAIL Apache did not start: " + ((root / "error.log").read_text() if (root / "error.log").exists() else ""))
        sys.exit(1)
    silent = SilentServer()
    try:
        dav = f"http://{USER}@127.0.0.1:{apache.port}/dav/"
        env = dict(os.environ, LC_DAV_URL=dav, LC_SILENT_URL=f"http://{USER}@127.0.0.1:{silent.port}/dav/",
                   LINKCELLAR_SYNC_PASSWORD=PASSWORD)
        r = subprocess.run([WINE, SYNC_TEST], capture_output=True, env=env, timeout=240)
        out = r.stdout.decode("utf-8", "replace").replace("\r", "")
        check("the WebDAV tests pass against Apache", r.returncode == 0 and "[  PASSED  ] 6 tests." in out
              and "SKIPPED" not in out, out[-3000:])

        # The tool: two machines' data folders sharing a folder on the server.
        assert mkcol(f"http://127.0.0.1:{apache.port}/dav/tool/") == 201
        place = f"http://{USER}@127.0.0.1:{apache.port}/dav/tool/"
        on_server = apache.www / "dav" / "tool" / "linkcellar-sync.bkp"
        a = machine(root, "a", ["One", "Two", "Three", "From A"])
        b = machine(root, "b", ["One", "Two", "Three", "From B"])
        first = tool("sync", windows_path(a), place, "--machine", "A")
        check("the tool's first sync to an empty place writes the copy",
              first.returncode == 0 and on_server.exists() and backup_pages(on_server.read_bytes())[0]
              == (a / "page01.ini").read_bytes().decode("utf-16-le")[1:], (first, first.err))
        steps = [tool("sync", windows_path(b), place, "--machine", "B"),
                 tool("sync", windows_path(a), place, "--machine", "A")]
        page = (a / "page01.ini").read_bytes()
        check("both machines end with both sides' links",
              all(s.returncode == 0 for s in steps) and page == (b / "page01.ini").read_bytes()
              and "From A" in page.decode("utf-16-le") and "From B" in page.decode("utf-16-le"),
              [(s.returncode, s.err) for s in steps])

        r = tool("sync", windows_path(a), place, "--machine", "A", password="wrong")
        check("a wrong password fails the sync with its reason",
              r.returncode == 1 and "refused the user name or password" in r.err, (r.returncode, r.err))

        whole = on_server.read_bytes()
        on_server.write_bytes(whole[: len(whole) // 2])
        r = tool("sync", windows_path(a), place, "--machine", "A")
        check("a copy cut short on the server is refused and nothing is overwritten",
              r.returncode == 1 and "cannot be read" in r.err and on_server.read_bytes() == whole[: len(whole) // 2]
              and (a / "page01.ini").read_bytes() == page, (r.returncode, r.err))

        r = tool("sync", windows_path(a), f"http://{USER}@127.0.0.1:{silent.port}/dav/", "--machine", "A")
        check("a server that never answers fails the sync within the time bound",
              r.returncode == 1 and "no answer" in r.err and r.seconds < 60, (r.returncode, r.err, r.seconds))
    finally:
        silent.close()
        apache.stop()

print(f"{len(passes)} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
