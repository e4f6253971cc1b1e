#!/usr/bin/env python3
"""A sync killed at random moments: two data folders syncing through a shared folder, each round an
edit on both sides, then each side's `linkcellar-tool sync` killed somewhere inside its run. After
every kill the place's copy and the page files are whole; the next syncs complete and both sides
end with every link either side added and none either side deleted.

usage: sync_kill_test.py LINKCELLAR_TOOL [SEED]
"""
import pathlib
import random
import subprocess
import sys
import tempfile
import time

from lc_files import backup_pages, utf16

TOOL = sys.argv[1]
SEED = int(sys.argv[2]) if len(sys.argv) > 2 else random.randrange(1 << 30)
ROUNDS = 30
LINKS = 3000
failures, passes = [], []


def check(name, condition, detail=""):
    print(("ok   " if condition else "FAIL ") + name + ("" if condition else f": {detail}"), flush=True)
    (passes if condition else failures).append(name)


def link(name):
    return f"web=0,{name}\r\nhttp://{name.replace(' ', '-').lower()}.example/"


def page_text(folder):
    data = (folder / "page01.ini").read_bytes()
    assert data[:2] == b"\xff\xfe", "the page file has lost its byte-order mark"
    return data[2:].decode("utf-16-le")


def write_page(folder, text):
    (folder / "page01.ini").write_bytes(utf16(text))


def sync(folder, shared):
    return subprocess.run([TOOL, "sync", str(folder), str(shared), "--machine", folder.name], capture_output=True)


def killed_sync(folder, shared, rng, span):
    """Starts a sync and kills it at a random moment up to a little past how long a whole one takes;
    whether it was still running then."""
    proc = subprocess.Popen([TOOL, "sync", str(folder), str(shared), "--machine", folder.name],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(rng.uniform(0, span * 1.2))
    running = proc.poll() is None
    proc.kill()
    proc.wait()
    return running


print(f"seed {SEED}", flush=True)
rng = random.Random(SEED)
with tempfile.TemporaryDirectory() as tmp:
    tmp = pathlib.Path(tmp)
    shared = tmp / "shared"
    shared.mkdir()
    first = "\r\n".join(["pag=Main", "col=b0cbe0", "wnd=Links", "pos=0,0,200,300", "col=ffffff"] +
                        [link(f"L{i}") for i in range(LINKS)])
    sides = []
    for name in ("A", "B"):
        folder = tmp / name
        (folder / "Backup").mkdir(parents=True)
        (folder / "config.ini").write_bytes(utf16("pagCount=1\r\n"))
        write_page(folder, first)
        sides.append(folder)
    setup = [sync(f, shared) for f in sides]
    check("both sides' first syncs complete", all(r.returncode == 0 for r in setup), setup)

    added, deleted = set(), set()
    inside = kills = 0
    span = 0.05
    for round_ in range(ROUNDS):
        # Each side adds a link of its own and deletes one of the first links.
        for folder in sides:
            name = f"{folder.name} round {round_}"
            gone = f"L{rng.randrange(LINKS)}"
            text = page_text(folder).replace(link(gone) + "\r\n", "") + "\r\n" + link(name)
            write_page(folder, text)
            added.add(name)
            deleted.add(gone)
        for folder in sides:
            for _ in range(rng.randint(1, 3)):
                kills += 1
                inside += killed_sync(folder, shared, rng, span)
                copy = shared / "linkcellar-sync.bkp"
                try:
                    whole = len(backup_pages(copy.read_bytes())) == 1
                except Exception as e:  # a copy cut short shows as a failure to unpack it
                    whole = repr(e)
                if whole is not True or "pag=Main" not in page_text(folder):
                    check(f"round {round_}: the copy and the pages whole after a kill", False, whole)
        began = time.monotonic()
        done = [sync(f, shared) for f in sides + sides[:1]]
        # How long a whole sync took just now: the span the next kills are spread over.
        span = (time.monotonic() - began) / 3
        a, b = (page_text(f) for f in sides)
        names = {line[6:] for line in a.split("\r\n") if line.startswith("web=0,")}
        missing, back = sorted(added - names), sorted(deleted & names)
        check(f"round {round_}: the syncs after the kills complete and both sides converge",
              all(r.returncode == 0 for r in done) and a == b and backup_pages((shared / "linkcellar-sync.bkp")
                                                                               .read_bytes()) == [a],
              [(r.returncode, r.stderr) for r in done])
        check(f"round {round_}: nothing added is lost, nothing deleted comes back", not missing and not back,
              (missing, back))
    print(f"{inside} of {kills} kills fell inside a running sync", flush=True)
    check("kills fell inside running syncs", inside * 4 > kills)

print(f"{len(passes)} passed, {len(failures)} failed (seed {SEED})")
sys.exit(1 if failures else 0)
