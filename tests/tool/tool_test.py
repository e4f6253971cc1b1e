#!/usr/bin/env python3
"""linkcellar-tool from the outside: exit codes, byte-exact page files, backup and restore.

usage: tool_test.py LINKCELLAR_TOOL LC_PACK
"""
import pathlib
import subprocess
import sys
import tempfile
import zlib

from lc_files import backup_pages, utf16

ROOT = pathlib.Path(__file__).resolve().parents[2]
TOOL, PACK = sys.argv[1], sys.argv[2]
failures = []
passes = []


def run(*args):
    return subprocess.run([TOOL, *map(str, args)], capture_output=True)


def check(name, condition, detail=""):
    print(("ok   " if condition else "FAIL ") + name + ("" if condition else f": {detail}"))
    (passes if condition else failures).append(name)


with tempfile.TemporaryDirectory() as tmp:
    tmp = pathlib.Path(tmp)
    default_page = tmp / "default.ini"
    subprocess.run([PACK, "extract", "--dir", ROOT / "resources/pack", "--entry", "4", "--out", default_page],
                   check=True)
    other = tmp / "other.ini"
    other.write_bytes(utf16("pag=Second\r\ncol=102030\r\nwnd=Notes\r\npos=10,20,300,200\r\ncol=ffffff\r\n"
                            "txt=0,Todo\r\nsiz=20\r\na\r\n\\abc=def\r\nweb=0,Search\tcaf\u00e9\r\n"
                            "https://example.org/?q=$param$"))

    r = run("roundtrip", default_page, tmp / "rt.ini")
    check("roundtrip keeps the default page byte for byte",
          r.returncode == 0 and (tmp / "rt.ini").read_bytes() == default_page.read_bytes(), r.stderr)
    r = run("roundtrip", other, tmp / "rt2.ini")
    check("roundtrip keeps escapes, notes and parameters",
          r.returncode == 0 and (tmp / "rt2.ini").read_bytes() == other.read_bytes(), r.stderr)

    r = run("backup", tmp / "b.bkp", default_page, other)
    check("backup of two pages", r.returncode == 0 and (tmp / "b.bkp").read_bytes()[:6] == b"bkp v1", r.stderr)
    out = tmp / "restored"
    out.mkdir()
    r = run("restore", tmp / "b.bkp", out)
    check("restore writes the pages back unchanged",
          r.returncode == 0 and (out / "page01.ini").read_bytes() == default_page.read_bytes()
          and (out / "page02.ini").read_bytes() == other.read_bytes(), r.stderr)

    # Over an existing workspace of three pages: all or nothing, the count written, the extra page gone.
    over = tmp / "over"
    over.mkdir()
    for i in (1, 2, 3):
        (over / f"page0{i}.ini").write_bytes(utf16(f"pag=Old {i}\r\ncol=ffffff"))
    (over / "config.ini").write_bytes(utf16("pagCount=3\r\npagCurrent=2\r\ngridSize=30\r\n"))
    (over / "page02.ini").chmod(0o444)
    r = run("restore", tmp / "b.bkp", over)
    check("a page that cannot be written stops the restore before any page is replaced",
          r.returncode == 1 and (over / "page01.ini").read_bytes() == utf16("pag=Old 1\r\ncol=ffffff")
          and (over / "page03.ini").exists() and sorted(p.name for p in over.iterdir())
          == ["config.ini", "page01.ini", "page02.ini", "page03.ini"], (r, sorted(over.iterdir())))
    (over / "page02.ini").chmod(0o644)
    r = run("restore", tmp / "b.bkp", over)
    check("restore over a workspace replaces its pages, removes the extra one and writes the count",
          r.returncode == 0 and (over / "page02.ini").read_bytes() == other.read_bytes()
          and not (over / "page03.ini").exists()
          and (over / "config.ini").read_bytes() == utf16("pagCount=2\r\npagCurrent=0\r\ngridSize=30\r\n")
          and sorted(p.name for p in over.iterdir()) == ["config.ini", "page01.ini", "page02.ini"],
          (r, sorted(over.iterdir())))

    damaged = tmp / "damaged.bkp"
    damaged.write_bytes((tmp / "b.bkp").read_bytes()[:-10])
    empty = tmp / "empty"
    empty.mkdir()
    r = run("restore", damaged, empty)
    check("a damaged backup fails with one line and writes nothing",
          r.returncode == 1 and len(r.stderr.strip().splitlines()) == 1 and not any(empty.iterdir()), r)

    bookmarks = tmp / "bookmarks.html"
    bookmarks.write_bytes(b"<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><H3>Tools</H3>\n<DL><p>\n"
                          b"<DT><A HREF=\"https://example.org/\">Ex\xc3\xa4mple</A>\n</DL><p>\n</DL>\n")
    r = run("read-bookmarks", bookmarks)
    text = r.stdout.decode("utf-8")
    check("read-bookmarks prints the records in UTF-8",
          r.returncode == 0 and "grp=0,Tools\r\n" in text and "web=1,Ex\u00e4mple\r\nhttps://example.org/" in text,
          repr(text))

    chromium = tmp / "Bookmarks"
    chromium.write_text('{"roots": {"bookmark_bar": {"type": "folder", "name": "Bar", "children": ['
                        '{"type": "url", "name": "Caf\u00e9", "url": "https://cafe.example/"}]}}}')
    r = run("read-chromium", chromium)
    check("read-chromium prints the records",
          r.returncode == 0 and r.stdout.decode("utf-8") == "grp=0,Bar\r\nweb=1,Caf\u00e9\r\nhttps://cafe.example/",
          r)
    cut = tmp / "Cut"
    cut.write_bytes(chromium.read_bytes()[:40])
    r = run("read-chromium", cut)
    check("read-chromium refuses a file cut short", r.returncode == 1 and not r.stdout, r)

    def jsonlz4(data):
        # One LZ4 sequence of literals only: a valid block any decoder must take.
        n = len(data)
        block = bytes([min(n, 15) << 4])
        if n >= 15:
            rest = n - 15
            block += b"\xff" * (rest // 255) + bytes([rest % 255])
        return b"mozLz40\0" + n.to_bytes(4, "little") + block + data

    tree = (b'{"root":"placesRoot","children":[{"root":"bookmarksMenuFolder","type":"text/x-moz-place-container",'
            b'"children":[{"title":"Search","type":"text/x-moz-place","keyword":"s",'
            b'"uri":"https://s.example/?q=%s"}]}]}')
    backup = tmp / "bookmarks-2026-12-18.jsonlz4"
    backup.write_bytes(jsonlz4(tree))
    r = run("read-firefox-backup", backup)
    check("read-firefox-backup prints keyword searches with a parameter",
          r.returncode == 0 and r.stdout == b"web=0,Search (s)\r\nhttps://s.example/?q=$param$", r)
    backup.write_bytes(jsonlz4(tree)[:-1])
    r = run("read-firefox-backup", backup)
    check("read-firefox-backup refuses a damaged block", r.returncode == 1 and not r.stdout, r)

    # The caps of every reader hold in the tool: small files that decode or build too much are refused
    # in one line that names the cap.
    bomb = tmp / "bomb.jsonlz4"
    bomb.write_bytes(b"mozLz40\0" + ((64 << 20) + 1).to_bytes(4, "little") + b"\xff" * ((64 << 20) // 255 + 64))
    r = run("read-firefox-backup", bomb)
    check("read-firefox-backup refuses a backup that decodes past 64 MB",
          r.returncode == 1 and not r.stdout and b"too large: more than 64 MB once decoded" in r.stderr, r)
    nested = tmp / "nested.json"
    nested.write_bytes(b'{"roots":{"bookmark_bar":{"children":' + b"[" * 100000 + b"]" * 100000 + b"}}}")
    r = run("read-chromium", nested)
    check("read-chromium refuses nesting deeper than 256 levels",
          r.returncode == 1 and not r.stdout and b"too large: nested more than 256 levels deep" in r.stderr, r)
    page = zlib.compress(("pag=Big\r\nwnd=P" + "\r\nweb=0,a\r\nhttp://a/" * 5000000).encode("utf-16-le"), 9)
    size = len("pag=Big\r\nwnd=P" + "\r\nweb=0,a\r\nhttp://a/" * 5000000) * 2
    head = b"bkp v1\0\0" + (2).to_bytes(4, "little") + (20 + 2 * len(page)).to_bytes(4, "little") + bytes(4)
    entries = b"".join(at.to_bytes(4, "little") + size.to_bytes(4, "little") + len(page).to_bytes(4, "little")
                       for at in (20, 20 + len(page)))
    (tmp / "bomb.bkp").write_bytes(head + page + page + entries + bytes(12))
    untouched = tmp / "untouched"
    untouched.mkdir()
    r = run("restore", tmp / "bomb.bkp", untouched)
    check("restore refuses a backup of 400 MB of pages and writes nothing",
          r.returncode == 1 and b"too large: more than 256 MB once decoded" in r.stderr
          and not any(untouched.iterdir()), r)

    r = run("export", tmp / "export.htm", default_page)
    check("export writes a UTF-16 document",
          r.returncode == 0 and (tmp / "export.htm").read_bytes()[:2] == b"\xff\xfe", r.stderr)

    # A data folder as an installation leaves it: the user has favourites but no Firefox profile.
    program = tmp / "Linkcellar.exe"
    program.write_bytes(b"MZ" + bytes([0x77, 0xEE, 0xEE, 0x11]) + b"rest")
    config = tmp / "config.ini"
    config.write_bytes(utf16("pagCount=1\r\n"))
    profile = tmp / "profile"
    (profile / "Favorites").mkdir(parents=True)
    (profile / "Favorites" / "News.url").write_bytes(b"[InternetShortcut]\r\nURL=https://news.example/\r\n")
    data = tmp / "data"
    entries = tmp / "entries"
    entries.mkdir()
    (entries / "config.ini").write_bytes(config.read_bytes())
    (entries / "page01.ini").write_bytes(default_page.read_bytes())
    (entries / "help.mht").write_bytes(b"MIME-Version: 1.0\r\n")
    (entries / "uninstall-linkcellar.exe").write_bytes(b"MZ uninstaller")
    r = run("install-data", data, program, entries, profile)
    page = (data / "page01.ini").read_bytes().decode("utf-16-le") if (data / "page01.ini").exists() else ""
    check("install-data leaves what an installation leaves",
          r.returncode == 0 and (data / "Linkcellar.exe").read_bytes() == b"MZ\0\0\0\0rest"
          and (data / "config.ini").read_bytes() == config.read_bytes() and (data / "Backup").is_dir()
          and (data / "help.mht").read_bytes() == b"MIME-Version: 1.0\r\n"
          and (data / "uninstall-linkcellar.exe").read_bytes() == b"MZ uninstaller"
          and (data / "uninstall.log").read_bytes() == b""
          and "web=0,News\r\nhttps://news.example/" in page and "grp=0,Not imported" in page
          and "ins-ie" not in page and "ins-mf" not in page, (r, page))

    # Two machines' data folders syncing through one shared folder.
    def machine(name, page):
        folder = tmp / name
        (folder / "Backup").mkdir(parents=True)
        (folder / "config.ini").write_bytes(utf16("pagCount=1\r\n"))
        (folder / "page01.ini").write_bytes(utf16(page))
        return folder

    shared = tmp / "shared"
    shared.mkdir()
    links = "pag=Main\r\ncol=b0cbe0\r\nwnd=Links\r\npos=0,0,200,300\r\ncol=ffffff\r\n" + "".join(
        f"web=0,L{i}\r\nhttp://l{i}\r\n" for i in range(6))
    a = machine("machine-a", links + "web=0,A only\r\nhttp://a")
    b = machine("machine-b", links + "web=0,B only\r\nhttp://b")
    steps = [run("sync", a, shared, "--machine", "A"), run("sync", b, shared, "--machine", "B"),
             run("sync", a, shared, "--machine", "A"), run("sync", b, shared, "--machine", "B")]
    page_a = (a / "page01.ini").read_bytes().decode("utf-16-le")
    check("two data folders syncing through a folder end with both sides' links, each once",
          all(r.returncode == 0 for r in steps) and page_a == (b / "page01.ini").read_bytes().decode("utf-16-le")
          and page_a.count("web=0,L1\r\n") == 1 and "A only" in page_a and "B only" in page_a
          and backup_pages((shared / "linkcellar-sync.bkp").read_bytes()) == [page_a[1:]]
          and any(p.name.endswith("-sync.bkp") for p in (a / "Backup").iterdir()), (steps, page_a))

    copy = shared / "linkcellar-sync.bkp"
    whole = copy.read_bytes()
    copy.write_bytes(whole[:-16])
    before = (a / "page01.ini").read_bytes()
    r = run("sync", a, shared, "--machine", "A")
    check("a copy cut short is refused, and neither it nor the pages are changed",
          r.returncode == 1 and b"cannot be read" in r.stderr and copy.read_bytes() == whole[:-16]
          and (a / "page01.ini").read_bytes() == before, r)

    # A copy emptied elsewhere: C synced, deleted every link and synced again.
    empty_page = "pag=Main\r\ncol=b0cbe0\r\nwnd=Links\r\npos=0,0,200,300\r\ncol=ffffff"
    emptied = machine("machine-c", empty_page)
    copy.write_bytes(whole)
    first = run("sync", emptied, shared, "--machine", "C")
    (emptied / "page01.ini").write_bytes(utf16(empty_page))
    second = run("sync", emptied, shared, "--machine", "C")
    emptied_copy = copy.read_bytes()
    check("this machine's own deletions reach the copy without a question",
          first.returncode == 0 and second.returncode == 0 and backup_pages(emptied_copy) == [empty_page],
          (first, second))
    r = run("sync", a, shared, "--machine", "A")
    check("a copy that lost most links is not applied: the tool says why and exits 3",
          r.returncode == 3 and b"has lost" in r.stderr and b"of 8 links since the last sync" in r.stderr
          and (a / "page01.ini").read_bytes() == before and copy.read_bytes() == emptied_copy, r)

    check("missing file fails with status 1", run("roundtrip", tmp / "none.ini", tmp / "x.ini").returncode == 1)
    check("wrong usage gives status 2", run().returncode == 2 and run("roundtrip", "one").returncode == 2)

print(f"{len(passes)} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
