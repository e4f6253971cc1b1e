"""The user's files against a damaged config.ini, a second organizer on the same folder and a kill
in the middle of a save."""
import os
import random
import subprocess
import time

from run import wait_until

TITLE = "Quarnel Labs Linkcellar"


def utf16(text):
    return b"\xff\xfe" + text.encode("utf-16-le")


def page(name, panels=1, items=3):
    lines = [f"pag={name}", "col=b0cbe0"]
    for p in range(panels):
        lines += [f"wnd={name} {p}", f"pos={15 + (p % 5) * 240},{15 + (p // 5) * 300},225,285", "col=b6d7a8"]
        for i in range(items):
            lines += [f"grp=0,Group {i}"] if i % 10 == 0 else [f"web=1,Link {p} {i}", f"https://{i}.example/{p}"]
    return "\r\n".join(lines)


def unplaced(page_text):
    return [line for line in page_text.split("\r\n") if not line.startswith("pos=")]


def temporaries(folder):
    return sorted(p.name for p in folder.rglob("*") if ".tmp" in p.name.lower() or p.name.endswith(".lc-tmp"))


def start_idle(e2e, folder):
    proc = e2e.start(folder)
    e2e.wait_window(TITLE, 60)
    e2e.driver("wait-idle", TITLE, "120")
    return proc


def ask_to_close(e2e):
    return subprocess.Popen(["wine", str(e2e.build / "lc-e2e-driver.exe"), "close", TITLE],
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def timed_close(e2e, proc):
    """Closes the program and waits for it: how long closing took from the moment it was asked for,
    the span that kills are made to fall into."""
    began = time.monotonic()
    closer = ask_to_close(e2e)
    e2e.wait_exit(proc, 120)
    took = time.monotonic() - began
    closer.wait(timeout=60)
    return took


def test_a_damaged_config_never_costs_the_page_files(e2e):
    configs = {
        "missing": None,
        "empty": b"",
        "damaged": b"\xff\xfe\x00\xd8garbage\x00\x01" * 7,
        "count zero": utf16("pagCount=0\r\npagCurrent=0\r\npos=0,0,900,700\r\n"),
        "huge count and grid": utf16("pagCount=2147483647\r\npos=0,0,900,700\r\ngridSize=1000\r\n"),
    }
    for what, config in configs.items():
        folder = e2e.folder("damaged-config-" + what.replace(" ", "-"))
        mine = [page("Mine"), page("Second")]
        for i, text in enumerate(mine):
            (folder / f"page0{i + 1}.ini").write_bytes(utf16(text))
        if config is not None:
            (folder / "config.ini").write_bytes(config)
        proc = e2e.start(folder)
        if what.startswith("huge"):
            # The pages counted but missing are reported, at once rather than after minutes.
            e2e.wait_window("Error", 30)
            e2e.driver("close", "Error")
        e2e.wait_window(TITLE, 60)
        e2e.close(TITLE, proc)
        for i, text in enumerate(mine):
            saved_page = e2e.read_utf16(folder / f"page0{i + 1}.ini")
            # Every record kept; a panel may only have moved onto the grid.
            assert unplaced(saved_page) == unplaced(text), (what, i, saved_page)
            for line in saved_page.split("\r\n"):
                if line.startswith("pos="):
                    assert all(int(v) > 0 for v in line[4:].split(",")[2:4]), (what, line)
        saved = e2e.read_utf16(folder / "config.ini")
        assert "pagCount=2\r\n" in saved and "gridSize=" in saved, (what, saved)
        if what.startswith("huge"):
            assert "gridSize=100\r\n" in saved, saved
        assert not (folder / "page03.ini").exists(), what


def test_one_organizer_per_folder_also_through_a_link(e2e):
    folder = e2e.folder("claim")
    link = folder.parent / "claim-link"
    if link.is_symlink() or link.exists():
        link.unlink()
    link.symlink_to(folder, target_is_directory=True)
    first = e2e.start(folder)
    e2e.wait_window(TITLE, 60)
    second = e2e.start(link)
    # The second start hands over to the first and ends by itself.
    assert e2e.wait_exit(second, 60) == 0
    assert e2e.driver("list")[1].count(TITLE) == 1
    e2e.close(TITLE, first)


def test_a_kill_during_the_save_leaves_every_file_old_or_new(e2e):
    """Ten kills at random moments of the save that closing starts; afterwards every data file is
    byte for byte the old or the new version, and the next start removes what the kill left."""
    seed = int(os.environ.get("LC_CRASH_SEED", str(int(time.time()))))
    print(f"crash test seed {seed} (LC_CRASH_SEED={seed} replays it)", flush=True)
    rng = random.Random(seed)
    folder = e2e.folder("crash-save")
    pages = 16  # about 5 MB of page files
    for i in range(pages):
        (folder / f"page{i + 1:02d}.ini").write_bytes(utf16(page(f"Page {i + 1}", panels=10, items=400)))
    (folder / "config.ini").write_bytes(utf16(f"pagCount={pages}\r\npagCurrent=0\r\npos=0,0,1000,760\r\n"))
    names = ["config.ini"] + [f"page{i + 1:02d}.ini" for i in range(pages)]

    def run_until_idle():
        return start_idle(e2e, folder)

    # A whole close first: what the program writes is the new version of every file.
    close_time = timed_close(e2e, run_until_idle())
    new = {n: (folder / n).read_bytes() for n in names}

    for round_ in range(10):
        # The old version: the same content with a line the program does not keep.
        old = {}
        for n in names:
            text = new[n].decode("utf-16-le")
            head, _, rest = text.partition("\r\n")
            old[n] = (head + f"\r\nzzz=round {round_}\r\n" + rest).encode("utf-16-le")
            (folder / n).write_bytes(old[n])
        proc = run_until_idle()
        assert temporaries(folder) == [], (round_, temporaries(folder))
        closer = ask_to_close(e2e)
        time.sleep(rng.uniform(0, close_time))  # the moment of the kill, not a wait for the program
        proc.kill()
        proc.wait(timeout=30)
        closer.wait(timeout=60)
        for n in names:
            now = (folder / n).read_bytes()
            assert now in (old[n], new[n]), f"round {round_}: {n} is neither the old nor the new version"

    proc = run_until_idle()
    assert temporaries(folder) == [], temporaries(folder)
    e2e.close(TITLE, proc, 120)
    for n in names:
        assert (folder / n).read_bytes() == new[n], n


def data_set(folder, names):
    """The data files as they are: name to bytes, None for a file that is not there."""
    return {n: (folder / n).read_bytes() if (folder / n).exists() else None for n in names}


def test_a_kill_during_a_page_delete_or_a_restore_leaves_the_set_before_or_after(e2e):
    """config.ini and the page files are one set: a kill at a random moment of the save that follows
    Delete Page, or of the tool's restore, and the next start shows the whole set before or after."""
    from test_items import context_menu
    from test_workspace import focus_program, xdo

    seed = int(os.environ.get("LC_CRASH_SEED", str(int(time.time()))))
    print(f"set crash test seed {seed} (LC_CRASH_SEED={seed} replays it)", flush=True)
    rng = random.Random(seed)
    folder = e2e.folder("crash-set")
    names = ["config.ini", "page01.ini", "page02.ini", "page03.ini"]
    for i in range(3):
        (folder / names[i + 1]).write_bytes(utf16(page(f"Page {i + 1}", panels=10, items=600)))
    (folder / "config.ini").write_bytes(utf16("pagCount=3\r\npagCurrent=0\r\npos=0,0,1000,760\r\n"))
    tab_of_page_2 = (95, 39)

    def delete_page_2():
        focus_program()
        context_menu(e2e, tab_of_page_2, 4)  # Delete Page
        e2e.wait_window("Warning", 20)
        xdo("key", "Return")  # Yes
        e2e.driver("wait-gone", "Warning", "20")
        e2e.driver("wait-idle", TITLE, "60")

    def seen_by_next_start():
        # The start finishes or drops what the kill left before it reads anything; killed once idle,
        # it writes nothing itself.
        proc = start_idle(e2e, folder)
        proc.kill()
        proc.wait(timeout=30)
        assert temporaries(folder) == [] and not (folder / "commit.ini").exists(), temporaries(folder)
        return data_set(folder, names)

    # The set before: as the program itself writes it. The set after: Delete Page and a whole close.
    e2e.close(TITLE, start_idle(e2e, folder))
    before = data_set(folder, names)
    proc = start_idle(e2e, folder)
    delete_page_2()
    close_time = timed_close(e2e, proc)
    after = data_set(folder, names)
    assert after["page03.ini"] is None and before["page03.ini"] is not None
    assert after["page02.ini"] == before["page03.ini"], "the third page moved up into the second file"

    outcomes = {"before": 0, "after": 0}
    for round_ in range(20):
        for n, b in before.items():
            (folder / n).write_bytes(b)
        proc = start_idle(e2e, folder)
        delete_page_2()
        closer = ask_to_close(e2e)
        time.sleep(rng.uniform(0, close_time))  # the moment of the kill, not a wait for the program
        proc.kill()
        proc.wait(timeout=30)
        closer.wait(timeout=60)
        seen = seen_by_next_start()
        assert seen in (before, after), f"page delete, round {round_}: a mixture of the two sets"
        outcomes["before" if seen == before else "after"] += 1
    print(f"page delete kills: {outcomes}", flush=True)

    # The tool's restore of a backup of the two-page set over the three-page one.
    backup = folder.parent / "crash-set.bkp"
    for n, b in after.items():
        if b is not None:
            (folder / n).write_bytes(b)
    tool = str(e2e.native / "linkcellar-tool")
    subprocess.run([tool, "backup", str(backup), str(folder / "page01.ini"), str(folder / "page02.ini")], check=True)
    timings = []
    for round_ in range(21):
        for n, b in before.items():
            (folder / n).write_bytes(b)
        began = time.monotonic()
        restore = subprocess.Popen([tool, "restore", str(backup), str(folder)])
        if round_ == 0:
            assert restore.wait(timeout=60) == 0
            restored = data_set(folder, names)
            assert restored["page03.ini"] is None
            timings.append(time.monotonic() - began)
            continue
        time.sleep(rng.uniform(0, timings[0]))
        restore.kill()
        restore.wait(timeout=30)
        seen = seen_by_next_start()
        assert seen in (before, restored), f"restore, round {round_}: a mixture of the two sets"


def test_a_recovery_copy_left_by_a_fault_is_offered_once_and_kept_among_the_backups(e2e):
    folder = e2e.folder("recovery")
    (folder / "page01.ini").write_bytes(utf16(page("Current")))
    (folder / "config.ini").write_bytes(utf16("pagCount=1\r\npagCurrent=0\r\npos=0,0,1000,760\r\n"))
    kept = folder.parent / "recovery-page.ini"
    kept.write_bytes(utf16(page("Recovered", panels=2)))
    subprocess.run([str(e2e.native / "linkcellar-tool"), "backup", str(folder / "recovery.bkp"), str(kept)], check=True)
    proc = e2e.start(folder)
    e2e.wait_window("Warning", 60)
    e2e.screenshot("recovery-offered")
    subprocess.run(["xdotool", "key", "Return"], check=True)  # Yes
    e2e.driver("wait-gone", "Warning", "20")
    e2e.driver("wait-idle", TITLE, "60")
    e2e.close(TITLE, proc)
    assert e2e.read_utf16(folder / "page01.ini").startswith("pag=Recovered\r\n")
    assert not (folder / "recovery.bkp").exists()
    assert [p.name for p in (folder / "Backup").glob("*-recovery.bkp")], "kept among the backups"
    # Offered once: the next start asks nothing.
    proc = e2e.start(folder)
    e2e.wait_window(TITLE, 60)
    e2e.driver("wait-idle", TITLE, "60")
    assert "Warning" not in e2e.driver("list")[1]
    e2e.close(TITLE, proc)
