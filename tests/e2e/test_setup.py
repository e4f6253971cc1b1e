"""Setup and removal with real mouse and keyboard: the program file that still carries its setup
marker shows the wizard, installs into Program Files with the shortcuts, the registry entry and the
uninstall log, the installed program starts with its default page and the browser links, a second
installation keeps the user's pages, and the uninstaller started from the registry removes it all."""
import os
import pathlib
import shutil
import subprocess

from run import wait_until
from test_items import recorder
from test_workspace import Shot, xdo

TITLE = "Quarnel Labs Linkcellar"
UNINSTALL_TITLE = "Uninstall Linkcellar"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Linkcellar"
SCHEME_KEY = r"HKCU\Software\Classes\linkcellar"
MARKER = bytes([0x77, 0xEE, 0xEE, 0x11])


def drive_c():
    return pathlib.Path(os.environ["WINEPREFIX"]) / "drive_c"


def user_folder():
    users = [p for p in (drive_c() / "users").iterdir() if p.name not in ("Public", "public")]
    assert len(users) == 1, users
    return users[0]


def windows_path(path):
    return "C:\\" + str(pathlib.Path(path).relative_to(drive_c())).replace("/", "\\")


def install_folder():
    return drive_c() / "Program Files" / "Linkcellar"


def menu_folder():
    return user_folder() / "AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Quarnel Labs"


def window_titles(e2e):
    return e2e.driver("list")[1]


def wait_title(e2e, title, seconds=30):
    wait_until(lambda: f"|{title}\n" in window_titles(e2e) + "\n", seconds, what=f"the window {title}")
    return e2e.window_info(title)


def click_button(e2e, title, text):
    """A real click in the middle of the window's button with this text."""
    wait_until(lambda: e2e.driver("center", title, text, check=False)[0] == 0, what=f"{text} in {title}")
    x, y = e2e.driver("center", title, text)[1].split()
    xdo("mousemove", x, y)
    xdo("click", 1)


def texts(e2e, title):
    return e2e.driver("texts", title)[1]


def reg_values(key):
    r = subprocess.run(["wine", "reg", "query", key], capture_output=True, text=True, stdin=subprocess.DEVNULL)
    values = {}
    for line in r.stdout.replace("\r", "").split("\n"):
        parts = line.strip().split(None, 2)
        if len(parts) >= 2 and parts[1].startswith("REG_"):
            values[parts[0]] = parts[2] if len(parts) > 2 else ""
    return r.returncode, values


def reg_query(key):
    return subprocess.run(["wine", "reg", "query", key], capture_output=True, text=True,
                          stdin=subprocess.DEVNULL).stdout


def set_temp(path):
    for name in ("TEMP", "TMP"):
        subprocess.run(["wine", "reg", "add", r"HKCU\Environment", "/v", name, "/t", "REG_SZ", "/d", path, "/f"],
                       check=True, capture_output=True, stdin=subprocess.DEVNULL)


def clean_installation():
    shutil.rmtree(install_folder(), ignore_errors=True)
    shutil.rmtree(menu_folder(), ignore_errors=True)
    (user_folder() / "Desktop" / "Linkcellar.lnk").unlink(missing_ok=True)
    for key in (UNINSTALL_KEY, SCHEME_KEY):
        subprocess.run(["wine", "reg", "delete", key, "/f"], capture_output=True, stdin=subprocess.DEVNULL)


def line_ends(shot, area):
    """The right end of each line of dark text in an area, top to bottom."""
    x0, y0, x1, y1 = area
    ends, end = [], None
    for y in range(y0, min(y1, shot.h)):
        row = shot.px[y * shot.w * 3:(y + 1) * shot.w * 3]
        dark = [x for x in range(x0, min(x1, shot.w)) if max(row[x * 3:x * 3 + 3]) < 0x50]
        if dark:
            end = max(end or 0, dark[-1])
        elif end is not None:
            ends.append(end)
            end = None
    return ends


def run_wizard(e2e, name, shots, untick=()):
    """Runs the setup from a copy of the program file that keeps its marker: "I Agree", optionally
    unticks boxes, "Install", the closing box; screenshots of every page when `shots`."""
    source = e2e.out / name
    shutil.rmtree(source, ignore_errors=True)
    source.mkdir(parents=True)
    shutil.copy(e2e.exe, source / "Linkcellar.exe")
    proc = e2e.start(source)
    info = wait_title(e2e, "Setup")
    assert TITLE not in window_titles(e2e)
    # The licence's headings in their colour, in the page area below the header picture.
    heading = (0x33, 0x33, 0x66)
    wait_until(lambda: Shot(e2e.screenshot(f"{name}-licence", crop=info)).bbox(
        heading, (0, 90, info["w"], info["h"] - 60)) is not None, what="the licence document")
    if shots:
        licence = e2e.screenshot("setup-1-licence", crop=info)
        ends = line_ends(Shot(licence), (0, 90, info["w"], info["h"] - 60))
        # Justified: the full lines of the paragraphs end at one place; ragged text spreads out.
        edge = max(set(ends), key=lambda x: sum(1 for e in ends if abs(e - x) <= 2))
        flush = sum(1 for e in ends if abs(e - edge) <= 2)
        assert flush >= len(ends) // 2 and flush >= 4, (edge, ends)
    click_button(e2e, "Setup", "I Agree")
    wait_until(lambda: e2e.driver("center", "Setup", "Install", check=False)[0] == 0, what="the options page")
    shown = texts(e2e, "Setup")
    assert "Setup will install the application into the following folder:" in shown, shown
    assert r"C:\Program Files\Linkcellar" + "\\" in shown, shown
    for box in untick:
        click_button(e2e, "Setup", box)
    if shots:
        e2e.screenshot("setup-2-options", crop=info)
    # Enter, the wizard's default button: a click where "I Agree" was a moment ago would be a double
    # click, which the kit's buttons ignore.
    xdo("key", "Return")
    wait_until(lambda: any(f"|{t}\n" in window_titles(e2e) + "\n" for t in ("Info", "Error")), 60,
               what="the end of the installation")
    assert "|Error" not in window_titles(e2e), texts(e2e, "Error")
    done = e2e.window_info("Info")
    assert "Setup complete" in texts(e2e, "Info")
    assert "Done." in texts(e2e, "Setup")
    if shots:
        e2e.screenshot("setup-3-complete", crop={"x": info["x"], "y": info["y"], "w": info["w"],
                                                 "h": max(info["h"], done["y"] + done["h"] - info["y"])})
    click_button(e2e, "Info", "Ok")
    assert e2e.wait_exit(proc) == 0


def test_install_use_reinstall_and_uninstall(e2e):
    clean_installation()
    home = user_folder()
    made = [home / "Favorites" / "Tools", home / "AppData/Roaming/Mozilla",
            home / "AppData/Local/VirtualStore/Program Files"]
    try:
        install_use_reinstall_and_uninstall(e2e, home)
    finally:
        # Later tests find the prefix's browsers as they were.
        for path in made:
            shutil.rmtree(path, ignore_errors=True)
        clean_installation()


def install_use_reinstall_and_uninstall(e2e, home):
    # What the browsers hold: one favourite, one Firefox profile with its bookmarks file.
    favorites = home / "Favorites"
    shutil.rmtree(favorites / "Tools", ignore_errors=True)
    (favorites / "Tools").mkdir(parents=True)
    (favorites / "Tools" / "Example Tool.url").write_text("[InternetShortcut]\r\nURL=https://tool.example/\r\n")
    profile = home / "AppData/Roaming/Mozilla/Firefox/Profiles/abc.default"
    profile.mkdir(parents=True, exist_ok=True)
    (profile / "bookmarks.html").write_text(
        '<DL><DT><A HREF="https://fox.example/">Fox</A></DL>')
    virtual_store = home / "AppData/Local/VirtualStore/Program Files"
    virtual_store.mkdir(parents=True, exist_ok=True)
    opened = recorder(e2e, e2e.out)
    opened.unlink(missing_ok=True)

    run_wizard(e2e, "setup-source", shots=True, untick=["Import Bookmarks from Mozilla &Firefox"])

    folder = install_folder()
    names = sorted(p.name for p in folder.iterdir())
    assert names == ["Backup", "Linkcellar.exe", "config.ini", "help.mht", "page01.ini",
                     "uninstall-linkcellar.exe", "uninstall.log"], names
    assert (folder / "Linkcellar.exe").read_bytes().count(MARKER) == 0
    assert e2e.exe.read_bytes().count(MARKER) == 1
    assert (folder / "uninstall-linkcellar.exe").read_bytes()[:2] == b"MZ"
    program = windows_path(folder / "Linkcellar.exe")
    desktop_link = home / "Desktop" / "Linkcellar.lnk"
    menu_link = menu_folder() / "Linkcellar.lnk"
    for link in (desktop_link, menu_link):
        target = e2e.driver("resolve-link", windows_path(link))[1]
        assert target.lower() == program.lower(), (link, target)
    log = (folder / "uninstall.log").read_bytes().decode("utf-8").split("\r\n")
    assert log == ["V " + windows_path(virtual_store) + "\\", "F " + windows_path(desktop_link),
                   "F " + windows_path(menu_link), "D " + windows_path(menu_folder()) + "\\",
                   r"R HKEY_CURRENT_USER\Software\Classes\linkcellar", ""], log
    code, values = reg_values(UNINSTALL_KEY)
    assert code == 0
    uninstaller = windows_path(folder / "uninstall-linkcellar.exe")
    assert values == {"DisplayName": "Linkcellar v1.0", "UninstallString": f'"{uninstaller}"',
                      "NoModify": "0x1", "Publisher": "Quarnel Labs"}, values

    # The linkcellar: scheme, for this user: a URL protocol whose command starts the program with it.
    code, values = reg_values(SCHEME_KEY)
    assert code == 0 and values.get("(Default)") == "URL:Linkcellar", values
    assert "URL Protocol" in reg_query(SCHEME_KEY)
    code, values = reg_values(SCHEME_KEY + r"\shell\open\command")
    assert values.get("(Default)") == f'"{program}" "%1"', values

    page = e2e.read_utf16(folder / "page01.ini")
    assert "web=1,Example Tool\r\nhttps://tool.example/" in page, page
    assert "grp=0,Not imported" in page and "ins-ie" not in page and "ins-mf" not in page

    # The installed program is the organizer, with the default page.
    proc = e2e.start(folder)
    info = wait_title(e2e, TITLE)
    e2e.driver("wait-idle", TITLE)
    e2e.screenshot("setup-4-installed-start", crop=info)
    e2e.close(TITLE, proc)

    # The user's own pages and settings outlive a second installation.
    mine = "pag=Mine\r\ncol=d3ead9\r\nwnd=Notes\r\npos=30,30,300,210\r\ncol=ffe599\r\ngrp=0,Ideas"
    (folder / "page01.ini").write_bytes(b"\xff\xfe" + mine.encode("utf-16-le"))
    (folder / "page02.ini").write_bytes(b"\xff\xfe" + mine.replace("Mine", "Second").encode("utf-16-le"))
    config = (folder / "config.ini").read_bytes()
    backups = sorted(p.name for p in (folder / "Backup").iterdir())
    assert backups, "the first start made its daily backup"
    run_wizard(e2e, "setup-again", shots=False)
    assert e2e.read_utf16(folder / "page01.ini") == mine
    assert (folder / "page02.ini").exists()
    assert (folder / "config.ini").read_bytes() == config
    assert sorted(p.name for p in (folder / "Backup").iterdir()) == backups

    # No at the uninstaller's question changes nothing.
    proc = subprocess.Popen(["wine", uninstaller], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    e2e.procs.append(proc)
    wait_title(e2e, UNINSTALL_TITLE)
    click_button(e2e, UNINSTALL_TITLE, "&No")
    e2e.wait_exit(proc)
    assert (folder / "Linkcellar.exe").exists() and reg_values(UNINSTALL_KEY)[0] == 0

    # Without a temporary folder to hand over to, the first stage says so and removes nothing.
    blocker = e2e.out / "temp-is-a-file"
    blocker.write_text("a file where the temporary folder should be")
    set_temp(f"Z:{str(blocker)}".replace("/", "\\"))
    try:
        proc = subprocess.Popen(["wine", uninstaller], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        e2e.procs.append(proc)
        wait_title(e2e, UNINSTALL_TITLE)
        click_button(e2e, UNINSTALL_TITLE, "&Yes")
        wait_until(lambda: "Cannot create a temporary folder" in texts(e2e, UNINSTALL_TITLE)
                   if UNINSTALL_TITLE in window_titles(e2e) else False, what="the failure report")
        report = texts(e2e, UNINSTALL_TITLE)
        assert "Uninstall incomplete. Some items cannot be removed\n" in report, report
        click_button(e2e, UNINSTALL_TITLE, "OK")
        e2e.wait_exit(proc)
    finally:
        set_temp(windows_path(user_folder() / "Temp"))
    assert (folder / "Linkcellar.exe").exists() and reg_values(UNINSTALL_KEY)[0] == 0

    # The uninstaller as the system's list of programs starts it: the registry's UninstallString.
    command = reg_values(UNINSTALL_KEY)[1]["UninstallString"]
    assert command.startswith('"')
    proc = subprocess.Popen(["wine", command[1:command.index('"', 1)]], stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    e2e.procs.append(proc)
    info = wait_title(e2e, UNINSTALL_TITLE)
    assert "completely remove Linkcellar" in texts(e2e, UNINSTALL_TITLE)
    e2e.screenshot("setup-5-uninstall-question", crop=info)
    click_button(e2e, UNINSTALL_TITLE, "&Yes")
    wait_until(lambda: "Uninstall complete" in texts(e2e, UNINSTALL_TITLE) if UNINSTALL_TITLE in window_titles(e2e)
               else False, 60, what="the closing report")
    info = e2e.window_info(UNINSTALL_TITLE)
    e2e.screenshot("setup-6-uninstall-complete", crop=info)
    click_button(e2e, UNINSTALL_TITLE, "OK")
    wait_until(lambda: opened.exists() and "/uninstall?1.0" in opened.read_text(), what="the uninstall page")
    e2e.driver("wait-gone", UNINSTALL_TITLE, "20")
    assert not folder.exists(), sorted(p.name for p in folder.iterdir())
    assert not desktop_link.exists() and not menu_folder().exists()
    assert reg_values(UNINSTALL_KEY)[0] != 0, "the registry entry is gone"
    assert reg_values(SCHEME_KEY)[0] != 0, "the scheme is gone"
    assert virtual_store.exists()


def lz4_length(n):
    """The extension bytes of an LZ4 length field of 15 or more, after the 15 of the token."""
    n -= 15
    return b"\xff" * (n // 255) + bytes([n % 255])


def firefox_link_bomb(count):
    """A Firefox backup of `count` links in one small LZ4 block: the first link, then one
    match that repeats ",{link}" at its own distance."""
    head = b'{"root":"placesRoot","children":[{"root":"bookmarksMenuFolder","children":['
    link = b'{"title":"Link","typeCode":1,"uri":"http://bomb.example/"}'
    unit = b"," + link
    literals = head + link + unit
    repeat = (count - 2) * len(unit)
    tail = b"]}]}"
    block = bytes([0xFF]) + lz4_length(len(literals)) + literals + len(unit).to_bytes(2, "little") + \
        lz4_length(repeat - 4) + bytes([len(tail) << 4]) + tail
    size = len(literals) + repeat + len(tail)
    return b"mozLz40\0" + size.to_bytes(4, "little") + block


def test_install_with_a_firefox_backup_too_large_to_hold(e2e):
    # Firefox's only bookmarks are a backup of 1.8 MB that decodes to 470 MB: 8 million links.
    clean_installation()
    home = user_folder()
    mozilla = home / "AppData/Roaming/Mozilla"
    backups = mozilla / "Firefox/Profiles/bomb.default/bookmarkbackups"
    backups.mkdir(parents=True)
    (backups / "bookmarks-2026-12-18_1_a.jsonlz4").write_bytes(firefox_link_bomb(8000000))
    tools = home / "Favorites" / "Tools"
    tools.mkdir(parents=True, exist_ok=True)
    (tools / "Example Tool.url").write_text("[InternetShortcut]\r\nURL=https://tool.example/\r\n")
    try:
        run_wizard(e2e, "setup-bomb", shots=False)
        # The installation is whole, and the Firefox panel says its links were not imported.
        folder = install_folder()
        names = sorted(p.name for p in folder.iterdir())
        assert names == ["Backup", "Linkcellar.exe", "config.ini", "help.mht", "page01.ini",
                         "uninstall-linkcellar.exe", "uninstall.log"], names
        assert reg_values(UNINSTALL_KEY)[0] == 0
        page = e2e.read_utf16(folder / "page01.ini")
        assert "web=1,Example Tool\r\nhttps://tool.example/" in page, page
        assert "grp=0,Not imported" in page and "ins-ie" not in page and "ins-mf" not in page, page
    finally:
        shutil.rmtree(mozilla, ignore_errors=True)
        shutil.rmtree(tools, ignore_errors=True)
        clean_installation()
