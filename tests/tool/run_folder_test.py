#!/usr/bin/env python3
"""The data folder of `make run` (scripts/run-folder.sh): the first run makes it as an installation
does, manual included; the next run, with a new build, keeps what the user changed in between.

usage: run_folder_test.py NATIVE_BUILD_FOLDER
"""
import os
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
NATIVE = pathlib.Path(sys.argv[1])
MARKER = bytes([0x77, 0xEE, 0xEE, 0x11])
failures = []


def check(name, condition, detail=""):
    print(("ok   " if condition else "FAIL ") + name + ("" if condition else f": {detail}"))
    if not condition:
        failures.append(name)


def utf16(text):
    return b"\xff\xfe" + text.encode("utf-16-le")


def prepare(folder, program, uninstaller, profile):
    return subprocess.run(["bash", "-c", '. "$1" && lc_prepare_run_folder "$2" "$3" "$4" "$5"', "prepare",
                           ROOT / "scripts" / "run-folder.sh", folder, program, uninstaller, profile],
                          env=dict(os.environ, LC_NATIVE=str(NATIVE)), capture_output=True, text=True)


def entry(number, uninstaller, tmp):
    out = tmp / f"entry{number}"
    subprocess.run([NATIVE / "lc-pack", "extract", "--dir", ROOT / "resources" / "pack", "--uninstaller",
                    uninstaller, "--entry", str(number), "--out", out], check=True)
    return out.read_bytes()


with tempfile.TemporaryDirectory() as tmp:
    tmp = pathlib.Path(tmp)
    uninstaller = tmp / "uninstall-linkcellar.exe"
    uninstaller.write_bytes(b"MZ the uninstaller")
    profile = tmp / "profile"
    (profile / "Favorites").mkdir(parents=True)
    (profile / "Favorites" / "News.url").write_bytes(b"[InternetShortcut]\r\nURL=https://news.example/\r\n")
    first, second = tmp / "build1.exe", tmp / "build2.exe"
    first.write_bytes(b"MZ" + MARKER + b"first build")
    second.write_bytes(b"MZ" + MARKER + b"second build")
    run = tmp / "run"

    r = prepare(run, first, uninstaller, profile)
    page = (run / "page01.ini").read_bytes() if (run / "page01.ini").exists() else b""
    check("the first run leaves what an installation leaves",
          r.returncode == 0 and (run / "Linkcellar.exe").read_bytes() == b"MZ\0\0\0\0first build"
          and (run / "help.mht").read_bytes() == entry(2, uninstaller, tmp)
          and (run / "config.ini").read_bytes() == entry(3, uninstaller, tmp)
          and (run / "uninstall-linkcellar.exe").read_bytes() == uninstaller.read_bytes()
          and (run / "uninstall.log").exists() and (run / "Backup").is_dir()
          and "web=0,News\r\nhttps://news.example/" in page.decode("utf-16-le"),
          (r.stderr, sorted(p.name for p in run.iterdir()) if run.exists() else None))

    # What the user did with the program in between: pages and settings changed, a backup made,
    # the manual lost.
    mine = {"page01.ini": utf16("pag=Mine\r\ncol=ffffff"), "page02.ini": utf16("pag=Second\r\ncol=102030"),
            "config.ini": utf16("pagCount=2\r\npagCurrent=1\r\n"), "Backup/2027-01-04-auto.bkp": b"bkp v1 mine"}
    for name, data in mine.items():
        (run / name).write_bytes(data)
    (run / "help.mht").unlink()

    r = prepare(run, second, uninstaller, profile)
    lost = [name for name, data in mine.items()
            if not (run / name).exists() or (run / name).read_bytes() != data]
    check("the second run keeps the user's pages, settings and backups", r.returncode == 0 and not lost,
          (r.stderr, lost))
    check("the second run installs the new build and the manual",
          (run / "Linkcellar.exe").read_bytes() == b"MZ\0\0\0\0second build" and (run / "help.mht").exists())

    r = prepare(tmp / "none", tmp / "missing.exe", uninstaller, profile)
    check("a program that is not there fails the preparation", r.returncode != 0)

print(f"{len(failures)} failed")
sys.exit(1 if failures else 0)
