// The notification-area icon of the main window: the taskbar modes, the clicks on the icon, its
// menu and the icon's return after the taskbar is made anew.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <shellapi.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/application.h"
#include "app/organizer_dlg.h"
#include "app/startup.h"
#include "dialogs/edit_page.h"
#include "dialogs/settings.h"
#include "dialogs/settings_model.h"
#include "model/backup.h"
#include "model/sync.h"
#include "resources/dialogs_ids.h"
#include "resources/uikit_ids.h"
#include "resources/workspace_ids.h"
#include "tests/win/dialog_script.h"
#include "tests/win/support/http_server.h"
#include "util/file.h"
#include "win/wtext.h"
#include "tests/win/organizer_fixture.h"

namespace lc {
namespace {

using test::ClickAt;
using test::ClickControl;
using test::Script;
using test::ScriptedOrganizer;
using test::WriteDefaultConfig;
using Step = Script::Step;

// Whether the shell holds an icon of the window: only an existing icon can be modified.
bool IconShown(HWND window) {
    NOTIFYICONDATAA data{};
    data.cbSize = CXSysTrayIcon::kRecordSize;
    data.hWnd = window;
    data.uID = CXSysTrayIcon::kIconId;
    data.uFlags = NIF_TIP;
    lstrcpyA(data.szTip, "Linkcellar");
    return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

bool AppWindow(HWND window) {
    return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_APPWINDOW) != 0;
}

void ClickIcon(CXOrganizerDlg& o, UINT mouse) {
    o.Send(CXSysTrayIcon::kCallbackMessage, CXSysTrayIcon::kIconId, mouse);
}

Text TrayMenuFirstEntry(CXOrganizerDlg& o) {
    CXMenu menu;
    EXPECT_EQ(o.BuildTrayMenu(menu), u"Options");
    EXPECT_EQ(menu.entries().size(), 4u);
    return Widen(menu.entries()[0].text);
}

// "Sync now" from the tray menu and from the page menu once a place is set: the first writes the
// copy, the second takes in what another machine added, after the day's backup and as one step
// that Ctrl+Z takes back.
TEST(OrganizerTray, SyncNowFromTheTrayAndThePageMenu) {
    test::TempFolder folder, place;
    WriteDefaultConfig(folder);
    ScriptedOrganizer organizer(folder.path());
    organizer.script = [&](ScriptedOrganizer& o) {
        CXMenu before;
        o.BuildTrayMenu(before);
        EXPECT_EQ(before.entries().size(), 4u);
        SyncSettings& sync = App().settings().sync;
        sync.kind = SyncSettings::kFolder;
        sync.folder = place.path();
        sync.machine = u"This";
        CXMenu menu;
        o.BuildTrayMenu(menu);
        ASSERT_EQ(menu.entries().size(), 5u);
        EXPECT_EQ(menu.entries()[2].text, "Sync now");
        o.OnTrayCommand(kCommandSyncNow);
        EXPECT_TRUE(o.SyncRunning());
        ASSERT_TRUE(test::PumpUntil([&] { return !o.SyncRunning(); }, 20000));
        std::string copy;
        std::vector<Text> pages;
        ASSERT_TRUE(ReadWholeFile(place.path() + kSyncCopyName, copy));
        ASSERT_TRUE(ReadBackupTexts(copy, pages));
        const std::vector<Text> mine = o.GetDocument().PageTexts();
        EXPECT_EQ(pages, mine);
        EXPECT_TRUE(FileExists(folder.path() + kSyncBaseName));

        // Another machine adds a panel with a link; here the page is renamed while the sync runs.
        pages[0] += u"\r\nwnd=Synced\r\npos=0,0,105,105\r\ncol=ffffff\r\nweb=0,From other\r\nhttp://other";
        ASSERT_TRUE(BuildSyncCopy(pages, u"Other", copy));
        ASSERT_TRUE(WriteFileAtomic(place.path() + kSyncCopyName, copy));
        CXMenu tab;
        o.GetPages().BuildTabMenu(0, tab);
        EXPECT_EQ(tab.entries().back().text, "Sync now");
        o.GetPages().RunTabCommand(kCommandSyncNow, 0);
        o.GetDocument().SetPageName(0, u"Renamed meanwhile");
        ASSERT_TRUE(test::PumpUntil([&] { return !o.SyncRunning(); }, 20000));
        const std::vector<Text> after = o.GetDocument().PageTexts();
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0].rfind(u"pag=Renamed meanwhile\r\n", 0), 0u);
        EXPECT_NE(after[0].find(u"web=0,From other\r\nhttp://other"), Text::npos);
        EXPECT_NE(sync.last.find(u"Synced: 2 added"), Text::npos) << Utf16ToUtf8(sync.last);
        EXPECT_TRUE(FileExists(folder.path() + u"Backup\\" + SyncBackupFileName()));
        ASSERT_TRUE(o.GetDocument().undo().Undo());
        EXPECT_EQ(o.GetDocument().PageName(0), u"Renamed meanwhile");
        EXPECT_EQ(o.GetDocument().PageTexts()[0].find(u"From other"), Text::npos);
    };
    organizer.RunModal(nullptr);
}

// A sync that waits on a server that never answers, stopped from the tray menu and then from the
// page menu (which offer "Stop sync" while it runs): it ends at once, long before the request's time
// bound, takes nothing in, and the status bar says so and keeps saying it past a mouse move.
TEST(OrganizerTray, AStopFromTheMenusEndsTheSyncAndTheStatusBarKeepsSayingIt) {
    WSADATA wsa{};
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &wsa), 0);
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    const std::string pageBefore = test::ReadBytes(PageFilePath(0, folder.path()));
    ScriptedOrganizer organizer(folder.path());
    organizer.script = [&](ScriptedOrganizer& o) {
        const std::vector<Text> pagesBefore = o.GetDocument().PageTexts();
        SyncSettings& sync = App().settings().sync;
        sync.kind = SyncSettings::kWebDav;
        for (const bool fromTray : {true, false}) {
            test::TestServer silent("", true);
            const std::wstring url = silent.Url("/dav/");
            sync.address = Text(url.begin(), url.end());
            ASSERT_TRUE(o.StartSync());
            CXMenu tray, tab;
            o.BuildTrayMenu(tray);
            ASSERT_EQ(tray.entries().size(), 5u);
            EXPECT_EQ(tray.entries()[2].text, "Stop sync");
            o.GetPages().BuildTabMenu(0, tab);
            EXPECT_EQ(tab.entries().back().text, "Stop sync");
            const DWORD start = GetTickCount();
            if (fromTray)
                o.OnTrayCommand(kCommandStopSync);
            else
                o.GetPages().RunTabCommand(kCommandStopSync, 0);
            ASSERT_TRUE(test::PumpUntil([&] { return !o.SyncRunning(); }, 20000));
            EXPECT_LT(GetTickCount() - start, 5000u) << "not the request's bound of 10 s";
            EXPECT_EQ(o.GetStatusBar().text(), Widen(kSyncStoppedText));
            EXPECT_NE(sync.last.find(Widen(kSyncStoppedText)), Text::npos) << Utf16ToUtf8(sync.last);
            CXMenu after;
            o.BuildTrayMenu(after);
            EXPECT_EQ(after.entries()[2].text, "Sync now");
        }
        EXPECT_EQ(o.GetDocument().PageTexts(), pagesBefore);
        EXPECT_FALSE(FileExists(folder.path() + kSyncBaseName));

        // A hint from the mouse covers the result only while it shows.
        o.SetStatusText(u"Drag the caption to move the panel");
        EXPECT_EQ(o.GetStatusBar().text(), u"Drag the caption to move the panel");
        SendMessageW(o.GetPages().CurrentPage()->hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(300, 300));
        EXPECT_EQ(o.GetStatusBar().text(), Widen(kSyncStoppedText));
        sync.kind = SyncSettings::kNone;
    };
    organizer.RunModal(nullptr);
    WSACleanup();
    EXPECT_EQ(test::ReadBytes(PageFilePath(0, folder.path())), pageBefore);
    EXPECT_FALSE(FileExists(folder.path() + u"Backup\\" + SyncBackupFileName()));
}

// A copy on the place that lost most of the links asks first: "Keep this machine's" keeps the pages
// and gives them to the place, "Apply" takes the copy in, and a box closed otherwise (Escape, or
// the program ending) does neither: place and pages stay as they were until the next sync asks.
TEST(OrganizerTray, TheEmptiedCopyQuestionActsOnlyOnItsButtons) {
    const Text panel =
        u"pag=Main\r\ncol=b0cbe0\r\nwnd=Box\r\npos=0,0,200,300\r\ncol=ffffff\r\nweb=0,One\r\nhttp://one";
    const Text full = panel + u"\r\nweb=0,Two\r\nhttp://two\r\nweb=0,Three\r\nhttp://three";
    const struct {
        const char* name;
        UINT message;
        WPARAM wp;
        bool pagesKept, placeKept;
    } answers[] = {
        {"Escape", WM_KEYDOWN, VK_ESCAPE, true, true},
        {"Keep this machine's", WM_COMMAND, IDC_MB_BUTTON1, true, false},
        // The place holds what the merge gives already: nothing to write there.
        {"Apply", WM_COMMAND, IDC_MB_BUTTON2, false, true},
    };
    for (const auto& a : answers) {
        test::TempFolder folder, place;
        WriteDefaultConfig(folder);
        ASSERT_TRUE(WriteFileAtomic(PageFilePath(0, folder.path()), TextFileBytes(full)));
        std::string emptied, placeAfter;
        Text question, buttons;
        std::vector<Text> pagesAfter;
        ScriptedOrganizer organizer(folder.path());
        organizer.script = [&](ScriptedOrganizer& o) {
            SyncSettings& sync = App().settings().sync;
            sync.kind = SyncSettings::kFolder;
            sync.folder = place.path();
            sync.machine = u"This";
            ASSERT_TRUE(o.StartSync());
            ASSERT_TRUE(test::PumpUntil([&] { return !o.SyncRunning(); }, 20000));
            ASSERT_TRUE(BuildSyncCopy({panel}, u"Other", emptied));
            ASSERT_TRUE(WriteFileAtomic(place.path() + kSyncCopyName, emptied));
            bool answered = false;
            test::ThreadTimer answer(30, [&] {
                const HWND box = test::FindThreadWindow(L"Warning");
                if (!box) return false;
                question = test::StaticTexts(box);
                buttons = GetWindowTextOf(GetDlgItem(box, IDC_MB_BUTTON1)) + u"|" +
                          GetWindowTextOf(GetDlgItem(box, IDC_MB_BUTTON2));
                PostMessageW(box, a.message, a.wp, 0);
                answered = true;
                return true;
            });
            ASSERT_TRUE(o.StartSync());
            ASSERT_TRUE(test::PumpUntil([&] { return answered && !o.SyncRunning(); }, 20000));
            pagesAfter = o.GetDocument().PageTexts();
            ReadWholeFile(place.path() + kSyncCopyName, placeAfter);
            sync.kind = SyncSettings::kNone;
        };
        organizer.RunModal(nullptr);
        EXPECT_NE(question.find(u"has lost 2 of 3 links since the last sync"), Text::npos)
            << Utf16ToUtf8(question);
        EXPECT_EQ(buttons, u"Keep this machine's|Apply");
        ASSERT_EQ(pagesAfter.size(), 1u) << a.name;
        EXPECT_EQ(pagesAfter[0].find(u"web=0,Three") != Text::npos, a.pagesKept) << a.name;
        EXPECT_EQ(placeAfter == emptied, a.placeKept) << a.name;
        std::vector<Text> onPlace;
        ASSERT_TRUE(ReadBackupTexts(placeAfter, onPlace)) << a.name;
        ASSERT_EQ(onPlace.size(), 1u) << a.name;
        // Once answered, the place holds what this machine shows.
        if (a.message == WM_COMMAND) {
            EXPECT_EQ(onPlace[0].find(u"web=0,Three") != Text::npos, a.pagesKept) << a.name;
        }
    }
}

// A place set in config.ini: the organizer syncs as it starts and again as it closes.
TEST(OrganizerTray, SyncsOnStartAndOnClose) {
    test::TempFolder folder, place;
    WriteDefaultConfig(folder);
    std::string config;
    ASSERT_TRUE(ReadWholeFile(ConfigFilePath(folder.path()), config));
    config += TextFileBytes(u"syncKind=2\r\nsyncFolder=" + place.path() + u"\r\nsyncEvery=0\r\n").substr(2);
    ASSERT_TRUE(WriteFileAtomic(ConfigFilePath(folder.path()), config));
    ScriptedOrganizer organizer(folder.path());
    bool syncedOnStart = false;
    organizer.script = [&](ScriptedOrganizer& o) {
        syncedOnStart = test::PumpUntil(
            [&] { return !o.SyncRunning() && FileExists(place.path() + kSyncCopyName); }, 20000);
        o.GetDocument().AppendPage(u"Made before closing", 0xFFFFFF);
        o.OnTrayCommand(kCommandExit);
    };
    organizer.RunModal(nullptr);
    EXPECT_TRUE(syncedOnStart);
    std::string copy;
    std::vector<Text> pages;
    ASSERT_TRUE(ReadWholeFile(place.path() + kSyncCopyName, copy));
    ASSERT_TRUE(ReadBackupTexts(copy, pages));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].rfind(u"pag=Made before closing", 0), 0u);
    EXPECT_NE(test::ConfigValue(folder, u"syncLast").find(u"Synced"), Text::npos);
}

TEST(OrganizerTray, TaskbarModesShowTheIconAndTheButton) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    ScriptedOrganizer organizer(folder.path());
    organizer.script = [&](ScriptedOrganizer& o) {
        EXPECT_FALSE(IconShown(o.hwnd()));
        o.SetTaskbarMode(2);
        EXPECT_TRUE(o.trayShown());
        EXPECT_TRUE(IconShown(o.hwnd()));
        EXPECT_FALSE(AppWindow(o.hwnd()));
        // Both: the same icon stays, the button comes back.
        o.SetTaskbarMode(3);
        EXPECT_TRUE(IconShown(o.hwnd()));
        EXPECT_TRUE(AppWindow(o.hwnd()));
        EXPECT_TRUE(IsWindowVisible(o.hwnd()));

        // The shell starts again without our icon; its broadcast brings it back.
        NOTIFYICONDATAA gone{};
        gone.cbSize = CXSysTrayIcon::kRecordSize;
        gone.hWnd = o.hwnd();
        gone.uID = CXSysTrayIcon::kIconId;
        Shell_NotifyIconA(NIM_DELETE, &gone);
        ASSERT_FALSE(IconShown(o.hwnd()));
        o.Send(RegisterWindowMessageW(L"TaskbarCreated"));
        EXPECT_TRUE(IconShown(o.hwnd()));

        o.SetTaskbarMode(1);
        EXPECT_FALSE(o.trayShown());
        EXPECT_FALSE(IconShown(o.hwnd()));
        EXPECT_TRUE(AppWindow(o.hwnd()));
        // Without an icon nothing comes back after the shell restarts.
        o.Send(RegisterWindowMessageW(L"TaskbarCreated"));
        EXPECT_FALSE(IconShown(o.hwnd()));
    };
    organizer.RunModal(nullptr);
}

TEST(OrganizerTray, ClicksOnTheIconHideAndSaveThenShow) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    ScriptedOrganizer organizer(folder.path());
    const Text config = ConfigFilePath(folder.path());
    organizer.script = [&](ScriptedOrganizer& o) {
        o.SetTaskbarMode(2);
        // Away from the top left corner, where Wine shows its window of notification icons.
        MoveWindow(o.hwnd(), 400, 300, 600, 400, TRUE);
        SetForegroundWindow(o.hwnd());
        EXPECT_EQ(TrayMenuFirstEntry(o), u"Hide Window");
        DeleteOneFile(config);
        ClickIcon(o, WM_LBUTTONDOWN);
        EXPECT_FALSE(IsWindowVisible(o.hwnd()));
        EXPECT_TRUE(FileExists(config)) << "hiding into the icon saves";
        EXPECT_EQ(TrayMenuFirstEntry(o), u"Show Window");

        ClickIcon(o, WM_LBUTTONDOWN);
        EXPECT_TRUE(IsWindowVisible(o.hwnd()));
        EXPECT_FALSE(IsIconic(o.hwnd()));
        // The right button's release opens the menu; a button-up of the left one does nothing.
        ClickIcon(o, WM_LBUTTONUP);
        EXPECT_TRUE(IsWindowVisible(o.hwnd()));

        // The menu's first entry toggles as the click does.
        o.OnTrayCommand(kCommandToggleWindow);
        EXPECT_FALSE(IsWindowVisible(o.hwnd()));
        o.OnTrayCommand(kCommandToggleWindow);
        EXPECT_TRUE(IsWindowVisible(o.hwnd()));

        // A window that covers a corner only brings the main window to the front.
        RECT r = o.WindowRect();
        Window cover;
        cover.Create(Window::kDefaultClass, WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE,
                     RECT{r.left, r.top, r.left + 60, r.top + 60}, nullptr);
        ClickIcon(o, WM_LBUTTONDOWN);
        EXPECT_TRUE(IsWindowVisible(o.hwnd()));
        cover.Destroy();
    };
    organizer.RunModal(nullptr);
}

TEST(OrganizerTray, ExitFromTheMenuSavesAndEndsTheProgram) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    ScriptedOrganizer organizer(folder.path());
    const Text config = ConfigFilePath(folder.path());
    bool iconBefore = false;
    HWND window = nullptr;
    organizer.script = [&](ScriptedOrganizer& o) {
        o.SetTaskbarMode(3);
        iconBefore = IconShown(o.hwnd());
        window = o.hwnd();
        DeleteOneFile(config);
        o.OnTrayCommand(kCommandExit);
    };
    EXPECT_EQ(organizer.RunModal(nullptr), IDCANCEL);
    EXPECT_TRUE(iconBefore);
    EXPECT_TRUE(FileExists(config));
    EXPECT_EQ(test::ConfigValue(folder, u"taskbarShow"), u"3");
    EXPECT_FALSE(IconShown(window)) << "the icon goes with the window";
}

CDlgSettings* SettingsDialog() {
    return dynamic_cast<CDlgSettings*>(Window::FromHandle(test::FindThreadWindow(L"Settings")));
}

HWND SettingsItem(int tab, int id) {
    CDlgSettings* dialog = SettingsDialog();
    return dialog ? GetDlgItem(dialog->page(tab)->hwnd(), id) : nullptr;
}

BOOL CALLBACK FindPlatformDialog(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    if (IsWindowVisible(window) && !Window::FromHandle(window) && GetClassNameW(window, name, 16) &&
        lstrcmpW(name, L"#32770") == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// A dialog of the platform's (a file or folder picker) shown by this thread, or null.
HWND PlatformDialog() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindPlatformDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

BOOL CALLBACK CountVisible(HWND window, LPARAM count) {
    if (IsWindowVisible(window)) ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int VisibleThreadWindows() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), &CountVisible, reinterpret_cast<LPARAM>(&count));
    return count;
}

// Clicks until the step's condition holds.
Step ClickUntil(std::function<HWND()> dialog, int id, std::function<bool()> done) {
    return [=] {
        if (done()) return true;
        if (const HWND d = dialog()) ClickControl(d, id);
        return false;
    };
}

// Two modal windows opened over the main window, one over the other, by the steps of `open`; then
// Exit from the tray menu: both close at once, as their Cancel would, the program saves and ends,
// and no window of it is left. `check` looks at what was saved.
struct OpenDialogs {
    const char* what;
    // Given the main window; they end once both windows show, giving them through the two.
    std::function<std::vector<Step>(CXOrganizerDlg&, HWND& first, HWND& second)> open;
    std::function<void(const test::TempFolder&)> check;
};

void ExpectExitClosesThemAndEnds(const OpenDialogs& c) {
    SCOPED_TRACE(c.what);
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    const Text config = ConfigFilePath(folder.path());
    HWND window = nullptr, first = nullptr, second = nullptr;
    DWORD exitAt = 0;
    bool forced = false;
    ScriptedOrganizer organizer(folder.path());
    std::vector<Step> steps = c.open(organizer, first, second);
    steps.push_back([&] {
        exitAt = GetTickCount();
        organizer.OnTrayCommand(kCommandExit);
        return true;
    });
    Script script(std::move(steps), 20000);
    // Should the windows stay after the Exit, they are closed so that the test ends.
    test::ThreadTimer watchdog(100, [&] {
        if (exitAt == 0 || GetTickCount() - exitAt < 5000) return false;
        forced = true;
        if (const HWND active = GetActiveWindow()) PostMessageW(active, WM_COMMAND, IDCANCEL, 0);
        return false;
    });
    organizer.script = [&](ScriptedOrganizer& o) {
        o.SetTaskbarMode(3);
        window = o.hwnd();
        DeleteOneFile(config);
        test::PumpUntil([&] { return script.done() || script.timedOut(); }, 30000);
    };
    EXPECT_EQ(organizer.RunModal(nullptr), IDCANCEL);
    ASSERT_TRUE(script.done()) << "reached step " << script.reached();
    EXPECT_FALSE(forced) << "the dialogs stayed open after the Exit";
    EXPECT_LT(GetTickCount() - exitAt, 3000u);
    EXPECT_TRUE(first && !IsWindow(first) && second && !IsWindow(second) && !IsWindow(window));
    EXPECT_EQ(VisibleThreadWindows(), 0);
    EXPECT_FALSE(IconShown(window));
    // Saved once the dialogs were closed as "Cancel" closes them: nothing of theirs applied.
    EXPECT_TRUE(FileExists(config));
    EXPECT_EQ(test::ConfigValue(folder, u"taskbarShow"), u"3");
    c.check(folder);
}

// The settings dialog opened by the toolbar's button, its general page changed without "Ok", then
// on its backup page the button that opens a second window.
OpenDialogs SettingsAnd(const char* what, int button, std::function<HWND()> second) {
    auto backup = std::make_shared<Text>();
    const auto open = [=](CXOrganizerDlg& main, HWND& first, HWND& over) {
        const auto page = [](int tab) {
            return [tab] { return SettingsDialog() ? SettingsDialog()->page(tab)->hwnd() : nullptr; };
        };
        const auto editModeOff = [] {
            const HWND box = SettingsItem(CDlgSettings::kTabGeneral, IDC_SG_EDIT_MODE);
            return box && SendMessageW(box, BM_GETCHECK, 0, 0) != BST_CHECKED;
        };
        return std::vector<Step>{
            ClickUntil([&main] { return main.GetPages().toolbar().hwnd(); }, IDC_TB_SETTINGS,
                       [&first] {
                           first = SettingsDialog() ? SettingsDialog()->hwnd() : nullptr;
                           return first && IsWindowVisible(first);
                       }),
            ClickUntil(page(CDlgSettings::kTabGeneral), IDC_SG_EDIT_MODE, editModeOff),
            [] {
                CDlgSettings* d = SettingsDialog();
                if (d->tabs().current() == CDlgSettings::kTabBackup) return true;
                RECT r;
                GetClientRect(d->tabs().button(CDlgSettings::kTabBackup).hwnd(), &r);
                ClickAt(d->tabs().button(CDlgSettings::kTabBackup).hwnd(), r.right / 2, r.bottom / 2);
                return false;
            },
            [backup] {
                // A backup of the name the page offers exists already: "Backup" asks first.
                const Text backups = test::TextOf(SettingsItem(CDlgSettings::kTabBackup, IDC_SB_FOLDER));
                *backup = BackupFilePath(backups,
                                         test::TextOf(SettingsItem(CDlgSettings::kTabBackup, IDC_SB_NAME)));
                CreateDirectoryW(W(backups), nullptr);
                return test::WriteBytes(*backup, "kept");
            },
            ClickUntil(page(CDlgSettings::kTabBackup), button,
                       [&over, second] { return (over = second()) != nullptr; })};
    };
    const auto check = [backup](const test::TempFolder& folder) {
        EXPECT_EQ(test::ConfigValue(folder, u"editMode"), u"1");
        EXPECT_EQ(App().settings().editMode, 1);
        EXPECT_EQ(test::ReadBytes(*backup), "kept");
    };
    return OpenDialogs{what, open, check};
}

TEST(OrganizerTray, ExitWithDialogsOpenClosesThemAsCancelAndEndsAtOnce) {
    ExpectExitClosesThemAndEnds(SettingsAnd("settings, and the question whether to replace a backup",
                                            IDC_SB_BACKUP,
                                            [] { return test::FindThreadWindow(L"Warning"); }));
    ExpectExitClosesThemAndEnds(SettingsAnd("settings, and the platform's folder picker", IDC_SB_BROWSE,
                                            [] { return PlatformDialog(); }));
    // Ctrl+T's page dialog with a name typed, and the colour picker of its swatch over it.
    ExpectExitClosesThemAndEnds(OpenDialogs{
        "a new page's dialog, and the colour picker",
        [](CXOrganizerDlg& main, HWND& first, HWND& over) {
            return std::vector<Step>{
                [&main, &first] {
                    if (!first) main.Post(WM_COMMAND, kCommandAddPage);
                    first = GetActiveWindow();
                    return dynamic_cast<CDlgEditPage*>(Window::FromHandle(first)) != nullptr;
                },
                [&first] {
                    test::TypeInto(GetDlgItem(first, IDC_ED_NAME), u"Never added");
                    return true;
                },
                [&first, &over] {
                    if ((over = test::FindThreadWindow(L"Select color")) != nullptr) return true;
                    ClickAt(static_cast<CDlgEditPage*>(Window::FromHandle(first))->swatch().hwnd(), 60, 10);
                    return false;
                }};
        },
        [](const test::TempFolder& folder) {
            EXPECT_EQ(test::ConfigValue(folder, u"pagCount"), u"1");
            EXPECT_FALSE(FileExists(PageFilePath(1, folder.path())));
        }});
}

TEST(OrganizerTray, MinimisingInTrayModeHidesIntoTheIconAndSaves) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    // Owned by an invisible window, as the program's host owns it.
    Window host;
    host.Create(Window::kDefaultClass, 0, WS_POPUP, RECT{0, 0, 10, 10}, nullptr);
    ScriptedOrganizer organizer(folder.path());
    const Text config = ConfigFilePath(folder.path());
    bool hidden = false, saved = false, icon = false;
    organizer.script = [&](ScriptedOrganizer& o) {
        o.SetTaskbarMode(2);
        DeleteOneFile(config);
        o.Send(WM_SYSCOMMAND, SC_MINIMIZE);
        saved = FileExists(config);
        hidden = test::PumpUntil([&] { return !IsWindowVisible(o.hwnd()); }, 3000);
        icon = IconShown(o.hwnd());
    };
    organizer.RunModal(host.hwnd());
    host.Destroy();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(icon);
}

}  // namespace
}  // namespace lc
