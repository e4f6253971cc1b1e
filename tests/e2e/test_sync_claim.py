"""The command-line sync and a running organizer on the same data folder: the Windows build of the
tool refuses the folder Linkcellar has open, under any spelling of it, and touches nothing there;
another folder syncs meanwhile, and the first does once the program is closed."""
import os
import shutil
import subprocess
import tempfile

from test_sync import COPY, PAGE_FILE, TITLE
from lc_files import utf16

BUSY = 4


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def tool(e2e, *args):
    # Through a file, not a pipe: a Wine process started meanwhile could hold a pipe open.
    with tempfile.TemporaryFile() as out:
        r = subprocess.run(["wine", str(e2e.build / "linkcellar-tool.exe"), *args], stdin=subprocess.DEVNULL,
                           stdout=out, stderr=subprocess.STDOUT, timeout=120)
        out.seek(0)
        return r.returncode, out.read().decode("utf-8", "replace").replace("\r", "")


def data_folder(e2e, name):
    folder = e2e.folder(name)
    e2e.extract(3, folder / "config.ini")
    (folder / "page01.ini").write_bytes(utf16(PAGE_FILE))
    return folder


def test_the_tool_refuses_the_data_folder_linkcellar_has_open(e2e):
    held, other = data_folder(e2e, "claim-held"), data_folder(e2e, "claim-other")
    link = held.with_name("claim-held-link")
    if link.is_symlink():
        link.unlink()
    os.symlink(held, link)
    place = e2e.out / "claim-place"
    shutil.rmtree(place, ignore_errors=True)
    place.mkdir()
    sync = lambda folder: tool(e2e, "sync", windows_path(folder), windows_path(place), "--machine", "T")

    proc = e2e.start(held)
    e2e.wait_window(TITLE)
    pages = (held / "page01.ini").read_bytes()
    for spelling in (held, link):
        status, said = sync(spelling)
        assert status == BUSY and "is open in Linkcellar" in said and "nothing was synced" in said, \
            (spelling, status, said)
    assert not (place / COPY).exists() and not (held / "sync-base.bkp").exists()
    assert (held / "page01.ini").read_bytes() == pages

    status, said = sync(other)
    assert status == 0 and (place / COPY).exists() and (other / "sync-base.bkp").exists(), (status, said)

    e2e.close(TITLE, proc)
    status, said = sync(held)
    assert status == 0 and (held / "sync-base.bkp").exists(), (status, said)
