// The settings dialog in the running program, opened by the toolbar's Settings button and driven
// with real clicks and typing: the general page applied by "Ok", the import into a new and an
// existing page, the export with its replace question, and backup and restore.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include "exchange/outside_link.h"
#include <zlib.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "app/application.h"
#include "dialogs/settings.h"
#include "dialogs/settings_backup.h"
#include "dialogs/settings_sync.h"
#include "model/backup.h"
#include "model/sync.h"
#include "util/file.h"
#include "win/protect.h"
#include "win/wtext.h"
#include "resources/dialogs_ids.h"
#include "resources/uikit_ids.h"
#include "resources/workspace_ids.h"
#include "win/known_folders.h"
#include "win/wtext.h"
#include "tests/unit/model_store/held_writer.h"
#include "tests/win/dialog_script.h"
#include "tests/win/organizer_fixture.h"
#include "tests/win/support/http_server.h"
#include "workspace/group_wnd.h"

namespace lc {
namespace {

using test::ClickAt;
using test::ClickControl;
using test::Script;
using test::ScriptedOrganizer;
using test::TypeInto;
using test::WriteDefaultConfig;
using Step = Script::Step;

// Runs the whole program with a script that works its Settings dialog as a user would. RunModal
// calls the script, which hands lists of steps to Steps::Run; a step is called again until it
// returns true, so it can either act once or wait for something to show. Input is posted and its
// effects arrive later, which is why acting steps are followed by waiting ones. What the steps see
// is copied into variables of the test and checked after RunModal has returned. The dialog is
// looked up by its title each time, because it exists only while it is open.
CDlgSettings* SettingsDialog() {
    return dynamic_cast<CDlgSettings*>(Window::FromHandle(test::FindThreadWindow(L"Settings")));
}

// Gives null when the dialog is closed or the page has no such control. The handle should not be
// kept over a reopening, since the next dialog has new windows.
HWND PageItem(int tab, int id) {
    CDlgSettings* dialog = SettingsDialog();
    return dialog ? GetDlgItem(dialog->page(tab)->hwnd(), id) : nullptr;
}

// Steps shared by the tests: each one posts input or waits for what the program shows.
struct Steps {
    explicit Steps(CXOrganizerDlg& main) : main_(main) {}

    // The step keeps a pointer to this object, so the Steps must outlive the run. It is called
    // repeatedly while the dialog comes up, and posted_ makes sure that the toolbar button is
    // clicked only once.
    Step Open() {
        return [this] {
            if (SettingsDialog()) return true;
            if (!posted_) ClickControl(main_.GetPages().toolbar().hwnd(), IDC_TB_SETTINGS);
            posted_ = true;
            return false;
        };
    }
    // Separate from Open, which is content as soon as the dialog's window can be found, even if it
    // is not visible yet.
    static Step Shown() {
        return [] { return SettingsDialog() && IsWindowVisible(SettingsDialog()->hwnd()); };
    }
    static Step Tab(int tab) {
        return [tab] {
            CDlgSettings* d = SettingsDialog();
            if (!d) return false;
            // The step ends when the dialog itself reports the tab as current, not when the click
            // is sent. Until then each call clicks the middle of the tab's button.
            if (d->tabs().current() == tab) return true;
            const HWND button = d->tabs().button(tab).hwnd();
            RECT r;
            GetClientRect(button, &r);
            ClickAt(button, r.right / 2, r.bottom / 2);
            return false;
        };
    }
    // Done as soon as the typing is handed over, not when the control shows it. The text is
    // captured by value because the step runs after the caller's argument is gone.
    static Step Type(int tab, int id, Text text) {
        return [tab, id, text] {
            TypeInto(PageItem(tab, id), text);
            return true;
        };
    }
    // Clicks a check box until it shows the state.
    static Step Check(int tab, int id, bool on) {
        return [tab, id, on] {
            const HWND box = PageItem(tab, id);
            // A click toggles the box, so it is sent only while the state differs from the wanted
            // one. A box that is already right is left alone.
            if ((SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED) == on) return true;
            ClickControl(GetParent(box), id);
            return false;
        };
    }
    // Clicks once and does not look at the result, so a step that waits for the effect has to
    // follow when it matters. The dialog is not checked for null: it must be open by now, as after
    // Shown.
    static Step Click(int tab, int id) {
        return [tab, id] {
            ClickControl(SettingsDialog()->page(tab)->hwnd(), id);
            return true;
        };
    }
    static Step ClickFrame(int id) {
        return [id] {
            ClickControl(SettingsDialog()->hwnd(), id);
            return true;
        };
    }
    // Answers the message box with this title by one of its buttons, keeping its text.
    static Step Answer(const wchar_t* title, int button, Text* text = nullptr) {
        // Waits until a box with this title exists. The text is read before the button is posted,
        // because the box is gone once it has been answered. The target of the text must live
        // until the run is over.
        return [title, button, text] {
            const HWND box = test::FindThreadWindow(title);
            if (!box) return false;
            if (text) *text = test::StaticTexts(box);
            PostMessageW(box, WM_COMMAND, button, 0);
            return true;
        };
    }
    static Step Closed() {
        return [] { return SettingsDialog() == nullptr; };
    }
    static Step Do(std::function<void()> action) {
        return [action] {
            action();
            return true;
        };
    }
    // Needed between two openings with the same Steps. Without it Open would believe that the
    // button was already clicked, and would wait until the script ran out of time.
    void Reopen() { posted_ = false; }

    // Runs the steps inside the main window's loop; false when they did not finish in time.
    static bool Run(std::vector<Step> steps) {
        // The script gives up after 30 seconds and the pump after 40, so a step that hangs ends
        // through the script's own limit and the message can name it. A failure is recorded here,
        // which lets the callers ignore the result.
        Script script(std::move(steps), 30000);
        test::PumpUntil([&] { return script.done() || script.timedOut(); }, 40000);
        EXPECT_TRUE(script.done()) << "reached step " << script.reached();
        return script.done();
    }

private:
    CXOrganizerDlg& main_;
    bool posted_ = false;
};

// Reads the rectangles from the document and not from the panel windows, so scrolling the view
// does not shift them.
std::vector<RECT> PanelRects(CXPageArrayCtrl& pages, int page) {
    std::vector<RECT> rects;
    for (int i = 0; i < pages.document().PanelCount(page); ++i) {
        const Rect r = pages.document().Panel(page, i).rect;
        rects.push_back(RECT{r.left, r.top, r.right, r.bottom});
    }
    return rects;
}

TEST(SettingsDialog, GeneralPageIsAppliedOnlyByOk) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    ScriptedOrganizer organizer(folder.path());
    std::vector<int> sizes;
    // The starting values are the opposite of what the test expects. If a step never runs, the
    // checks at the end fail instead of passing by accident.
    bool okOnBackup = true, okBackOnGeneral = false, filterBarShown = true, appWindow = true;
    bool snappedTo12 = false;
    organizer.script = [&](ScriptedOrganizer& o) {
        Steps s(o);
        CXPageArrayCtrl& pages = o.GetPages();
        // Makes a step that notes the grid size when it runs, not when the list is built. It has
        // to come after Closed, once the dialog is through with applying its values.
        auto applied = [&] { return Steps::Do([&] { sizes.push_back(App().settings().gridSize); }); };
        Steps::Run({s.Open(), Steps::Shown(),
                    Steps::Do([] { test::SaveShot(SettingsDialog()->hwnd(), "settings-general"); }),
                    Steps::Type(CDlgSettings::kTabGeneral, IDC_SG_GRID_SIZE, u"250"),
                    Steps::Check(CDlgSettings::kTabGeneral, IDC_SG_EDIT_MODE, false),
                    Steps::Click(CDlgSettings::kTabGeneral, IDC_SG_TRAY), Steps::ClickFrame(IDOK),
                    Steps::Closed(), applied(), Steps::Do([&] {
                        // Reset only here and then combined over the panels of the current page,
                        // so one visible filter bar is enough to fail the test.
                        filterBarShown = false;
                        for (int i = 0; i < pages.CurrentPage()->PanelCount(); ++i)
                            filterBarShown |=
                                IsWindowVisible(pages.CurrentPage()->Panel(i)->filterBar().hwnd()) != 0;
                        appWindow = (GetWindowLongW(o.hwnd(), GWL_EXSTYLE) & WS_EX_APPWINDOW) != 0;
                        o.SetTaskbarMode(1);
                        s.Reopen();
                    })});
        // Typed numbers that are out of range or not clean: a leading number counts, and text
        // without one gives 0.
        for (const char16_t* typed : {u"-5", u"12abc", u"abc"}) {
            Steps::Run({s.Open(), Steps::Shown(),
                        Steps::Type(CDlgSettings::kTabGeneral, IDC_SG_GRID_SIZE, typed),
                        Steps::ClickFrame(IDOK), Steps::Closed(), applied(), Steps::Do([&] {
                            // Only the grid of 12 is looked at. Applying it must also have moved
                            // the panels already on the page, so each left and top has to be a
                            // multiple of 12.
                            if (App().settings().gridSize == 12) {
                                snappedTo12 = true;
                                for (const RECT& r : PanelRects(pages, 0))
                                    snappedTo12 = snappedTo12 && r.left % 12 == 0 && r.top % 12 == 0;
                            }
                            s.Reopen();
                        })});
        }
        // "Ok" belongs to the general page; Cancel applies nothing.
        Steps::Run({s.Open(), Steps::Shown(), Steps::Type(CDlgSettings::kTabGeneral, IDC_SG_GRID_SIZE, u"40"),
                    Steps::Tab(CDlgSettings::kTabBackup), Steps::Do([&] {
                        okOnBackup = IsWindowVisible(GetDlgItem(SettingsDialog()->hwnd(), IDOK));
                    }),
                    Steps::Tab(CDlgSettings::kTabGeneral), Steps::Do([&] {
                        okBackOnGeneral = IsWindowVisible(GetDlgItem(SettingsDialog()->hwnd(), IDOK));
                    }),
                    Steps::ClickFrame(IDCANCEL), Steps::Closed(), applied()});
    };
    organizer.RunModal(nullptr);
    // One entry for each closing of the dialog: 250 is held to 100, "-5" becomes 0, "12abc"
    // becomes 12 and "abc" becomes 0. The last 0 shows that the 40 typed before Cancel was
    // dropped.
    EXPECT_EQ(sizes, (std::vector<int>{100, 0, 12, 0, 0}));
    EXPECT_FALSE(filterBarShown) << "edit mode off hides every filter bar";
    EXPECT_FALSE(appWindow) << "System Tray takes the window off the taskbar";
    EXPECT_TRUE(snappedTo12);
    EXPECT_FALSE(okOnBackup);
    EXPECT_TRUE(okBackOnGeneral);
    // Read from the configuration file after the program has ended, so the value was saved and not
    // just held in memory.
    EXPECT_EQ(test::ConfigValue(folder, u"editMode"), u"0");
}

// The Sync page: its values taken by "Ok", the password kept protected and never shown again, a
// warning for plain http, and "Sync now" writing the copy to a folder place.
TEST(SettingsDialog, SyncPageKeepsItsValuesAndSyncsNow) {
    test::TempFolder folder, place;
    WriteDefaultConfig(folder);
    ScriptedOrganizer organizer(folder.path());
    constexpr int kSync = CDlgSettings::kTabSync;
    // These are copies and not references, because each later opening of the dialog changes the
    // program's own sync settings.
    SyncSettings afterOk, afterSecondOk;
    Text warning, passwordShown = u"?", result;
    bool okOnSync = false;
    organizer.script = [&](ScriptedOrganizer& o) {
        Steps s(o);
        Steps::Run({s.Open(), Steps::Shown(), Steps::Tab(kSync), Steps::Do([&] {
                        okOnSync = IsWindowVisible(GetDlgItem(SettingsDialog()->hwnd(), IDOK));
                    }),
                    Steps::Click(kSync, IDC_SS_WEBDAV),
                    Steps::Type(kSync, IDC_SS_ADDRESS, u"http://127.0.0.1:9/dav/"),
                    Steps::Type(kSync, IDC_SS_USER, u"alice"), Steps::Type(kSync, IDC_SS_PASSWORD, u"s3cret"),
                    Steps::Type(kSync, IDC_SS_MACHINE, u"Laptop"), Step([] {
                        // Waits until the machine box shows what was typed last. Type returns
                        // before its text has arrived, and the warning and the picture below need
                        // the filled page.
                        return GetWindowTextOf(PageItem(CDlgSettings::kTabSync, IDC_SS_MACHINE)) == u"Laptop";
                    }),
                    Steps::Do([&] {
                        warning = GetWindowTextOf(PageItem(kSync, IDC_SS_HTTP_WARNING));
                        test::SaveShot(SettingsDialog()->hwnd(), "settings-sync");
                    }),
                    Steps::ClickFrame(IDOK), Steps::Closed(), Steps::Do([&] {
                        afterOk = App().settings().sync;
                        s.Reopen();
                    })});
        // Reopened: the password is not shown, and "Ok" without typing one keeps it.
        Steps::Run({s.Open(), Steps::Shown(), Steps::Tab(kSync),
                    Steps::Do([&] { passwordShown = GetWindowTextOf(PageItem(kSync, IDC_SS_PASSWORD)); }),
                    Steps::ClickFrame(IDOK), Steps::Closed(), Steps::Do([&] {
                        afterSecondOk = App().settings().sync;
                        s.Reopen();
                    })});
        // "Sync now" closes the dialog while the sync goes on by itself. The result is therefore
        // read only after SyncRunning has turned false; earlier it would still be the old line.
        Steps::Run({s.Open(), Steps::Shown(), Steps::Tab(kSync), Steps::Click(kSync, IDC_SS_FOLDER_KIND),
                    Steps::Type(kSync, IDC_SS_FOLDER, place.path()), Steps::Click(kSync, IDC_SS_SYNC_NOW),
                    Steps::Closed(), Step([&] { return !o.SyncRunning(); }),
                    Steps::Do([&] { result = App().settings().sync.last; })});
    };
    organizer.RunModal(nullptr);
    EXPECT_TRUE(okOnSync);
    EXPECT_EQ(afterOk.kind, SyncSettings::kWebDav);
    EXPECT_EQ(afterOk.address, u"http://127.0.0.1:9/dav/");
    EXPECT_EQ(afterOk.user, u"alice");
    EXPECT_EQ(afterOk.machine, u"Laptop");
    // No step touches the interval, so this is the value that the page came up with and "Ok"
    // handed back.
    EXPECT_EQ(afterOk.every, 15);
    Text password;
    EXPECT_EQ(afterOk.password.find(u"s3cret"), Text::npos);
    // The kept text must not contain the password but has to give it back for the same user. The
    // assertion comes first, since the comparison below means nothing if this fails.
    ASSERT_TRUE(UnprotectForUser(afterOk.password, password));
    EXPECT_EQ(password, u"s3cret");
    EXPECT_NE(warning.find(u"http"), Text::npos) << Utf16ToUtf8(warning);
    EXPECT_EQ(passwordShown, u"");
    // The stored forms are compared, not the passwords: an empty box must leave the protected text
    // exactly as it was.
    EXPECT_EQ(afterSecondOk.password, afterOk.password);
    EXPECT_NE(result.find(u"Synced"), Text::npos) << Utf16ToUtf8(result);
    std::string copy;
    ASSERT_TRUE(ReadWholeFile(place.path() + kSyncCopyName, copy));
    std::vector<Text> pages;
    // The copy in the sync folder is a backup file in its own right, so it is read with the backup
    // reader and compared page by page with the document.
    ASSERT_TRUE(ReadBackupTexts(copy, pages));
    EXPECT_EQ(pages, organizer.GetDocument().PageTexts());
    EXPECT_NE(test::ConfigValue(folder, u"syncLast").find(u"Synced"), Text::npos);
    EXPECT_EQ(test::ConfigValue(folder, u"syncKind"), u"2");
}

// While a sync runs, the Sync page's button reads "Stop sync" and stops it; the page stays open,
// and its button reads "Sync now" again once the sync is through.
TEST(SettingsDialog, SyncPageStopsARunningSyncAndStaysOpen) {
    // The local server in the script needs the socket library. The matching WSACleanup comes after
    // RunModal, when both the server and the sync are finished.
    WSADATA wsa{};
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &wsa), 0);
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    ScriptedOrganizer organizer(folder.path());
    constexpr int kSync = CDlgSettings::kTabSync;
    Text duringSync, afterStop, lastBefore, lastAfter;
    bool stillOpen = false;
    organizer.script = [&](ScriptedOrganizer& o) {
        // The sync is pointed at this server so that it is still running when the page is looked
        // at. The server lives until the script returns, longer than the steps that depend on it.
        test::TestServer silent("", true);
        const std::wstring url = silent.Url("/dav/");
        SyncSettings& sync = App().settings().sync;
        // Set directly in the program's settings, not through the page, because the sync has to be
        // running before the dialog is opened.
        sync.kind = SyncSettings::kWebDav;
        sync.address = Text(url.begin(), url.end());
        // Inside the lambda a failed assertion leaves only the script, not the test. The steps are
        // then skipped and the checks after RunModal still run.
        ASSERT_TRUE(o.StartSync());
        Steps s(o);
        const auto button = [] { return GetWindowTextOf(PageItem(kSync, IDC_SS_SYNC_NOW)); };
        const auto last = [] { return GetWindowTextOf(PageItem(kSync, IDC_SS_LAST)); };
        // The button is read before it is clicked, as its caption changes. After the click three
        // things are waited for one by one: the end of the sync, the old caption, and the line
        // about the last sync. The dialog must follow all of them while it stays open.
        Steps::Run({s.Open(), Steps::Shown(), Steps::Tab(kSync), Steps::Do([&] {
                        duringSync = button();
                        lastBefore = last();
                    }),
                    Steps::Click(kSync, IDC_SS_SYNC_NOW), Step([&] { return !o.SyncRunning(); }),
                    Step([&] { return button() == u"Sync now"; }),
                    // The page's last sync line follows the sync that ended while it was open.
                    Step([&] { return last().find(Widen(kSyncStoppedText)) != Text::npos; }), Steps::Do([&] {
                        afterStop = button();
                        lastAfter = last();
                        stillOpen = SettingsDialog() != nullptr;
                    }),
                    Steps::ClickFrame(IDCANCEL), Steps::Closed()});
        // Leaves no place to sync to, since the server is gone once the script returns.
        sync.kind = SyncSettings::kNone;
    };
    organizer.RunModal(nullptr);
    WSACleanup();
    EXPECT_EQ(duringSync, u"Stop sync");
    EXPECT_EQ(afterStop, u"Sync now");
    // The line tells of finished syncs only, so it says this although one is running at that
    // moment.
    EXPECT_EQ(lastBefore, u"Not synced yet");
    EXPECT_NE(lastAfter.find(u"Last sync: "), Text::npos) << Utf16ToUtf8(lastAfter);
    EXPECT_TRUE(stillOpen);
    EXPECT_NE(test::ConfigValue(folder, u"syncLast").find(Widen(kSyncStoppedText)), Text::npos);
}

// The smallest form of a Windows internet shortcut: one section with one URL line.
std::string UrlFile(const std::string& url) {
    return "[InternetShortcut]\r\nURL=" + url + "\r\n";
}

// A Favorites folder (b, A and the folder Zed with c) and a Firefox profile with two bookmarks.
struct BrowserFolders {
    BrowserFolders() {
        // Parents come before children, as the function makes one folder at a time.
        CreateOneFolder(favorites);
        CreateOneFolder(favorites + u"Zed\\");
        CreateOneFolder(profile);
        test::WriteBytes(favorites + u"b.url", UrlFile("http://b.example/"));
        // The same address stands in the bookmarks file below under another title. It is the one
        // link that an import leaving out present links has to skip.
        test::WriteBytes(favorites + u"A.url", UrlFile("http://a.example/"));
        test::WriteBytes(favorites + u"Zed\\c.url", UrlFile("http://c.example/"));
        test::WriteBytes(profile + u"bookmarks.html",
                         "<DL><p><DT><A HREF=\"http://a.example/\">Again A</A>"
                         "<DT><A HREF=\"http://f.example/\">Fox</A></DL>");
        // A backup whose size says 64 MB and one byte, with a block long enough to seem to hold it.
        std::string bomb("mozLz40\0\x01\0\0\x04", 12);
        // In LZ4 a length byte of 255 adds 255 to a run, so a block has to be at least the decoded
        // size divided by 255 to be believable. This gives 263172 + 64 = 263236 bytes, enough that
        // the size cannot be refused just for the block being too short.
        bomb += std::string((size_t(64) << 20) / 255 + 64, '\xFF');
        CreateOneFolder(bombProfile);
        CreateOneFolder(bombProfile + u"bookmarkbackups\\");
        test::WriteBytes(bombProfile + u"bookmarkbackups\\bookmarks-2026-12-18_1_a.jsonlz4", bomb);
    }
    // Must stay the first member: the three paths below are built from it in the order of
    // declaration, and the constructor's body uses them after that.
    test::TempFolder root;
    Text favorites = root.path() + u"Favorites\\";
    Text profile = root.path() + u"profile\\";
    Text bombProfile = root.path() + u"bomb\\";
};

constexpr int kImport = CDlgSettings::kTabImport;

TEST(SettingsDialog, ImportIntoANewPageAndIntoAnExistingOne) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    BrowserFolders browsers;
    ScriptedOrganizer organizer(folder.path());
    Text newPageText, existingText, nothingText, bombText;
    int pagesBeforeBomb = 0, pagesAfterBomb = 0, panelsBeforeBomb = 0, panelsAfterBomb = 0;
    std::vector<RECT> newPanels, mainBefore, mainAfter;
    Text newPageName;
    bool stayedOpen = false;
    organizer.script = [&](ScriptedOrganizer& o) {
        Steps s(o);
        CXPageArrayCtrl& pages = o.GetPages();
        // Both browsers into a new page, links already present left out: the A that Firefox repeats.
        Steps::Run({s.Open(), Steps::Shown(), Steps::Tab(kImport), Steps::Check(kImport, IDC_SI_IE, true),
                    Steps::Type(kImport, IDC_SI_IE_FOLDER, browsers.favorites),
                    Steps::Check(kImport, IDC_SI_FF, true),
                    Steps::Type(kImport, IDC_SI_FF_FOLDER, browsers.profile), Steps::Click(kImport, IDOK),
                    Steps::Answer(L"Info", IDC_MB_BUTTON1, &newPageText), Steps::Closed(), Steps::Do([&] {
                        // Page 1 exists only if the import made it. Without the guard a failed
                        // import would ask for the name of a page that is not there.
                        newPageName =
                            pages.document().PageCount() > 1 ? pages.document().PageName(1) : Text();
                        newPanels = PanelRects(pages, pages.document().PageCount() - 1);
                        mainBefore = PanelRects(pages, 0);
                        s.Reopen();
                    })});
        // Firefox alone into "Main", links present or not: its panels make room above y = 315.
        Steps::Run({s.Open(), Steps::Shown(), Steps::Tab(kImport), Steps::Check(kImport, IDC_SI_IE, false),
                    Steps::Check(kImport, IDC_SI_FF, true),
                    Steps::Type(kImport, IDC_SI_FF_FOLDER, browsers.profile),
                    Steps::Check(kImport, IDC_SI_EXCLUDE, false), Steps::Do([&] {
                        // Entry 1 is the first existing page, here "Main". CB_SETCURSEL sends the
                        // dialog no notice of the change, so the import has to read the choice
                        // from the box itself.
                        SendMessageW(PageItem(kImport, IDC_SI_TARGET), CB_SETCURSEL, 1, 0);
                        // "Main" scrolled down a little: the strip is made on the page, not on the view.
                        pages.SelectPage(0);
                        // The far panel makes the page taller than the view. The scroll bars are
                        // updated before the position is set, so that their range already takes in
                        // the new panel, and XWM_SCROLL is then sent directly so that the pages
                        // act on it before the rectangles are read.
                        pages.CurrentPage()->AddPanel(Colour(-1), u"Far", RECT{0, 900, 300, 1100});
                        pages.UpdateScrollBars();
                        pages.verticalBar().SetPos(90);
                        pages.Send(XWM_SCROLL);
                        // Taken again after the far panel was added. The later comparison then
                        // finds just one more panel, the imported one.
                        mainBefore = PanelRects(pages, 0);
                    }),
                    Steps::Click(kImport, IDOK), Steps::Answer(L"Info", IDC_MB_BUTTON1, &existingText),
                    Steps::Closed(), Steps::Do([&] {
                        mainAfter = PanelRects(pages, 0);
                        s.Reopen();
                    })});
        // A Firefox backup that says it decodes past 64 MB: refused in words, no panel made.
        Steps::Run({s.Open(), Steps::Shown(), Steps::Tab(kImport), Steps::Check(kImport, IDC_SI_IE, false),
                    Steps::Check(kImport, IDC_SI_FF, true),
                    Steps::Type(kImport, IDC_SI_FF_FOLDER, browsers.bombProfile), Steps::Do([&] {
                        SendMessageW(PageItem(kImport, IDC_SI_TARGET), CB_SETCURSEL, 1, 0);
                        // The counts are taken with the dialog open, right before the import,
                        // because the earlier imports have already added a page and panels.
                        pagesBeforeBomb = pages.document().PageCount();
                        panelsBeforeBomb = pages.document().PanelCount(0);
                    }),
                    Steps::Click(kImport, IDOK), Steps::Answer(L"Warning", IDC_MB_BUTTON1, &bombText),
                    Steps::Closed(), Steps::Do([&] {
                        pagesAfterBomb = pages.document().PageCount();
                        panelsAfterBomb = pages.document().PanelCount(0);
                        s.Reopen();
                    })});
        // Nothing checked: an error, and the page stays open.
        Steps::Run({s.Open(), Steps::Shown(), Steps::Tab(kImport), Steps::Check(kImport, IDC_SI_IE, false),
                    Steps::Check(kImport, IDC_SI_FF, false), Steps::Click(kImport, IDOK),
                    Steps::Answer(L"Error", IDC_MB_BUTTON1, &nothingText),
                    Steps::Do([&] { stayedOpen = SettingsDialog() != nullptr; }), Steps::ClickFrame(IDCANCEL),
                    Steps::Closed()});
    };
    organizer.RunModal(nullptr);
    // Four links are kept out of five found. The one already present came from the first browser
    // in the same import, so links count as present even before the import is over.
    EXPECT_EQ(newPageText,
              u"3 links imported from Internet Explorer (3 found, 0 already present, 0 unreadable)\n"
              u"1 links imported from Mozilla Firefox (2 found, 1 already present, 0 unreadable)\n");
    EXPECT_EQ(newPageName, u"Imported links");
    // Each browser got a panel of its own, and the two stand side by side at the same height.
    ASSERT_EQ(newPanels.size(), 2u);
    EXPECT_EQ(newPanels[0].left, 0);
    EXPECT_EQ(newPanels[0].top, 15);
    EXPECT_EQ(newPanels[1].left, 510);
    EXPECT_EQ(newPanels[1].top, 15);
    EXPECT_EQ(existingText,
              u"2 links imported from Mozilla Firefox (2 found, 0 already present, 0 unreadable)\n");
    ASSERT_EQ(mainAfter.size(), mainBefore.size() + 1);
    int top = 315;
    // Finds how far the old panels have to move: the highest goes down to 315 and the others by
    // the same amount. With the highest at 100 each moves by 215; if it is already at 315 or
    // lower, the shift is 0. Gaps between the panels stay as they were.
    for (const RECT& r : mainBefore) top = std::min<int>(top, r.top);
    for (size_t i = 0; i < mainBefore.size(); ++i) EXPECT_EQ(mainAfter[i].top, mainBefore[i].top + 315 - top);
    EXPECT_EQ(mainAfter.back().top, 15);
    // The refusal names the limit and its reason, and both counts below show that nothing was
    // added before the size was found out.
    EXPECT_EQ(bombText, u"Import from Mozilla Firefox failed (too large: more than 64 MB once decoded)\n");
    EXPECT_EQ(pagesAfterBomb, pagesBeforeBomb);
    EXPECT_EQ(panelsAfterBomb, panelsBeforeBomb);
    EXPECT_EQ(nothingText, u"There is nothing selected to import");
    EXPECT_TRUE(stayedOpen);
}

// A large bookmarks file: reading it takes long enough to look at the page while it runs.
Text WriteLargeBookmarksFile(const test::TempFolder& folder) {
    std::string html = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n";
    // Each link has a host of its own, so none is taken for a repeat and the report can be
    // expected to begin with the full 150000.
    for (int i = 0; i < 150000; ++i)
        html += "<DT><A HREF=\"https://" + std::to_string(i) + ".example/\">Link " + std::to_string(i) + "</A>\n";
    html += "</DL><p>\n";
    const Text path = folder.File("large.htm");
    // EXPECT is used since gtest's fatal assertions return without a value, which a function with
    // a result does not allow.
    EXPECT_TRUE(WriteFileAtomic(path, html));
    return path;
}

TEST(SettingsDialog, AnImportReadsOffTheWindowsThreadAndCancelLeavesThePages) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    const Text file = WriteLargeBookmarksFile(folder);
    ScriptedOrganizer organizer(folder.path());
    int pagesBefore = -1, pagesWhileReading = -1, pagesAfterCancel = -1, pagesAfterImport = -1;
    Text buttonWhileReading, progressWhileReading, progressAfterCancel, report;
    organizer.script = [&](ScriptedOrganizer& o) {
        Steps s(o);
        CXWorkspaceDoc& doc = o.GetDocument();
        // Builds a new list for each opening. Only the file import is ticked; the boxes of the
        // browsers are cleared, so the report at the end speaks of this file alone.
        const auto start = [&] {
            return std::vector<Step>{s.Open(), Steps::Shown(), Steps::Tab(kImport),
                                     Steps::Check(kImport, IDC_SI_IE, false), Steps::Check(kImport, IDC_SI_FF, false),
                                     Steps::Check(kImport, IDC_SI_CHROMIUM, false),
                                     Steps::Check(kImport, IDC_SI_FILE, true),
                                     Steps::Type(kImport, IDC_SI_FILE_PATH, file), Steps::Click(kImport, IDOK)};
        };
        pagesBefore = doc.PageCount();
        std::vector<Step> cancelled = start();
        // These steps count on the file taking longer to read than it takes to reach them. With a
        // small file the import would be over before the page was looked at.
        cancelled.push_back(Steps::Do([&] {
            // The click returned at once: the window is here to look at the page while the file is read.
            pagesWhileReading = doc.PageCount();
            // The import button turns into "Cancel" while the file is read, so a second click on
            // the same control stops the import.
            buttonWhileReading = GetWindowTextOf(PageItem(kImport, IDOK));
            progressWhileReading = GetWindowTextOf(PageItem(kImport, IDC_SI_PROGRESS));
        }));
        cancelled.push_back(Steps::Click(kImport, IDOK));  // Cancel
        cancelled.push_back(Steps::Do([&] {
            progressAfterCancel = GetWindowTextOf(PageItem(kImport, IDC_SI_PROGRESS));
            pagesAfterCancel = doc.PageCount();
        }));
        cancelled.push_back(Steps::ClickFrame(IDCANCEL));
        cancelled.push_back(Steps::Closed());
        Steps::Run(cancelled);
        // The reader that was let go finishes by itself; nothing of it arrives.
        const DWORD until = GetTickCount() + 3000;
        test::PumpUntil([&] { return GetTickCount() > until; }, 5000);
        // Keeps the larger count, so a page that turned up late makes the check fail just like one
        // that was there at once.
        pagesAfterCancel = std::max(pagesAfterCancel, doc.PageCount());
        s.Reopen();
        std::vector<Step> whole = start();
        whole.push_back(Steps::Answer(L"Info", IDC_MB_BUTTON1, &report));
        whole.push_back(Steps::Closed());
        whole.push_back(Steps::Do([&] { pagesAfterImport = doc.PageCount(); }));
        Steps::Run(whole);
    };
    organizer.RunModal(nullptr);
    EXPECT_EQ(pagesWhileReading, pagesBefore) << "the pages change only once everything is read";
    EXPECT_EQ(buttonWhileReading, u"Cancel");
    EXPECT_EQ(progressWhileReading.substr(0, 7), u"Reading");
    EXPECT_EQ(progressAfterCancel, u"Import cancelled");
    EXPECT_EQ(pagesAfterCancel, pagesBefore);
    // The second, complete import adds exactly one page, so the cancelled one has left nothing
    // behind that would hinder it.
    EXPECT_EQ(pagesAfterImport, pagesBefore + 1);
    EXPECT_EQ(report.substr(0, 16), u"150000 links imp");
}

// RecordOpen has no object to write to, so the target goes into a global. A test that looks at it
// has to clear it first, or it may see what an earlier one opened.
Text g_opened;
void RecordOpen(const Text& target) {
    g_opened = target;
}

constexpr int kExport = CDlgSettings::kTabExport;

void PutU32(std::string& b, size_t at, uint32_t v) {
    // Low byte first: 0x01020304 is stored as 04 03 02 01. The four bytes must already exist,
    // since the string is not made longer here.
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = char(v >> (8 * i));
}

// Two pages of five million internet shortcuts each, 1.2 MB on disk and 400 MB decoded.
std::string BackupBomb() {
    // Twenty characters of two bytes each, so five million of them make 200 MB for a page and 400
    // MB for two. Repeating one record is what lets zlib pack this so small.
    const Text record = u"\r\nweb=0,a\r\nhttp://a/";
    Text page = u"pag=Big\r\nwnd=P";
    page.reserve(page.size() + record.size() * 5000000);
    for (int i = 0; i < 5000000; ++i) page += record;
    const auto* raw = reinterpret_cast<const Bytef*>(page.data());
    // compressBound gives room for the worst case. compress2 then puts the real length into size,
    // and the block is cut down to it. Sizes are in bytes, hence the character count times two.
    uLongf size = compressBound(uLong(page.size() * 2));
    std::string block(size, '\0');
    compress2(reinterpret_cast<Bytef*>(block.data()), &size, raw, uLong(page.size() * 2), 9);
    block.resize(size);
    // A header of 20 bytes: the signature at 0, the number of pages at 8 and, filled in last, the
    // place of the directory at 12.
    std::string file(20, '\0');
    file.replace(0, 6, "bkp v1");
    PutU32(file, 8, 2);
    // Room for three entries of 12 bytes, of which two are filled and the last stays zero. An
    // entry holds the place of the block, its decoded size and its packed size.
    std::string dir(36, '\0');
    for (int i = 0; i < 2; ++i) {
        // Taken before the block is appended, so it is where that block will begin: 20 for the
        // first page. Both pages use the same packed block, stored twice.
        PutU32(dir, size_t(12 * i), uint32_t(file.size()));
        PutU32(dir, size_t(12 * i + 4), uint32_t(page.size() * 2));
        PutU32(dir, size_t(12 * i + 8), uint32_t(block.size()));
        file += block;
    }
    // The directory follows the blocks, so its place is known only now.
    PutU32(file, 12, uint32_t(file.size()));
    return file + dir;
}

TEST(SettingsDialog, ExportOfAllPagesAndOfOneAsksBeforeReplacing) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    test::TempFolder out;
    ScriptedOrganizer organizer(folder.path());
    organizer.GetCommandUi().shellOpen = &RecordOpen;
    g_opened.clear();
    Text doneText, question, openedFirst;
    std::string allPages, afterNo, onePage;
    bool openAfterNo = false;
    int gridAfterExport = -1;
    // The two grid values start out different, so their comparison fails if the steps that fill
    // them never run.
    int gridBefore = -2;
    const Text file = out.path() + u"links.htm";
    organizer.script = [&](ScriptedOrganizer& o) {
        Steps s(o);
        o.GetPages().AppendPage(u"Second", CXPageArrayCtrl::kDefaultColour);
        // A change on the general page is not applied by an export, which closes the dialog too.
        gridBefore = App().settings().gridSize;
        Steps::Run({s.Open(), Steps::Shown(), Steps::Type(CDlgSettings::kTabGeneral, IDC_SG_GRID_SIZE, u"40"),
                    Steps::Tab(kExport),
                    Steps::Do([] { SendMessageW(PageItem(kExport, IDC_SE_PAGE), CB_SETCURSEL, 0, 0); }),
                    Steps::Type(kExport, IDC_SE_FOLDER, out.path()),
                    Steps::Type(kExport, IDC_SE_FILE, u"links"), Steps::Click(kExport, IDOK),
                    Steps::Answer(L"Info", IDC_MB_BUTTON1, &doneText), Steps::Closed(), Steps::Do([&] {
                        // The 40 typed on the general page must not show up here, although the
                        // dialog closed without Cancel.
                        gridAfterExport = App().settings().gridSize;
                        allPages = test::ReadBytes(file);
                        openedFirst = g_opened;
                        // Cleared so that the second export, made with the check box off, can be
                        // shown to open nothing.
                        g_opened.clear();
                        s.Reopen();
                    })});
        // The shown page alone to the same file: No keeps the old file and the page open, Yes replaces.
        Steps::Run({s.Open(), Steps::Shown(), Steps::Tab(kExport), Steps::Check(kExport, IDC_SE_VIEW, false),
                    Steps::Type(kExport, IDC_SE_FOLDER, out.path()),
                    Steps::Type(kExport, IDC_SE_FILE, u"links"), Steps::Click(kExport, IDOK),
                    Steps::Answer(L"Warning", IDC_MB_BUTTON2, &question), Steps::Do([&] {
                        // Read after "No" and before the next click: the file has to be the old
                        // one byte for byte, and the dialog still open, so that the same click can
                        // ask again.
                        afterNo = test::ReadBytes(file);
                        openAfterNo = SettingsDialog() != nullptr;
                    }),
                    Steps::Click(kExport, IDOK), Steps::Answer(L"Warning", IDC_MB_BUTTON1),
                    Steps::Answer(L"Info", IDC_MB_BUTTON1), Steps::Closed(),
                    Steps::Do([&] { onePage = test::ReadBytes(file); })});
    };
    organizer.RunModal(nullptr);
    // The exported page is UTF-16 with the low byte first, so the wanted text is turned into such
    // byte pairs before the search. "<h" becomes 3C 00 68 00.
    auto holds = [](const std::string& bytes, const char16_t* text) {
        const Text t(text);
        std::string wide;
        for (char16_t c : t) wide += {char(c & 0xFF), char(c >> 8)};
        return bytes.find(wide) != std::string::npos;
    };
    EXPECT_EQ(doneText, u"Export done");
    EXPECT_EQ(gridAfterExport, gridBefore);
    EXPECT_EQ(openedFirst, file);
    // The byte order mark for UTF-16 with the low byte first.
    EXPECT_EQ(allPages.substr(0, 2), "\xFF\xFE");
    EXPECT_TRUE(holds(allPages, u"<h1>Main</h1>\r\n"));
    EXPECT_TRUE(holds(allPages, u"<h1>Second</h1>"));
    EXPECT_EQ(question, u"The file '" + file + u"' already exists.\nReplace existing file?");
    EXPECT_EQ(afterNo, allPages);
    EXPECT_TRUE(openAfterNo);
    EXPECT_TRUE(holds(onePage, u"<h1>Main</h1>"));
    EXPECT_FALSE(holds(onePage, u"<h1>Second</h1>"));
    EXPECT_TRUE(g_opened.empty()) << "not opened with the check box cleared";
}

TEST(SettingsDialog, ExportAsABookmarksFileAndTheBookmarkletOnTheClipboard) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    test::TempFolder out;
    ScriptedOrganizer organizer(folder.path());
    organizer.GetCommandUi().shellOpen = &RecordOpen;
    Text copiedText, clipboard, extension, doneText;
    std::string bytes;
    const Text file = out.path() + u"links.html";
    organizer.script = [&](ScriptedOrganizer& o) {
        Steps s(o);
        Steps::Run({s.Open(), Steps::Shown(), Steps::Tab(kExport), Steps::Click(kExport, IDC_SE_BOOKMARKLET),
                    Steps::Answer(L"Info", IDC_MB_BUTTON1, &copiedText), Steps::Do([&] {
                        // The clipboard has to be open while its handle is used. The text is
                        // copied out before the memory is unlocked and the clipboard closed, and
                        // the handle is not freed because it belongs to the clipboard.
                        if (OpenClipboard(nullptr)) {
                            if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                                clipboard = FromW(static_cast<const wchar_t*>(GlobalLock(data)));
                                GlobalUnlock(data);
                            }
                            CloseClipboard();
                        }
                    }),
                    Steps::Check(kExport, IDC_SE_VIEW, false), Steps::Click(kExport, IDC_SE_BOOKMARKS),
                    Steps::Do([&] { extension = GetWindowTextOf(PageItem(kExport, IDC_SE_EXTENSION)); }),
                    Steps::Type(kExport, IDC_SE_FOLDER, out.path()), Steps::Type(kExport, IDC_SE_FILE, u"links"),
                    Steps::Click(kExport, IDOK), Steps::Answer(L"Info", IDC_MB_BUTTON1, &doneText), Steps::Closed(),
                    Steps::Do([&] { bytes = test::ReadBytes(file); })});
    };
    organizer.RunModal(nullptr);
    EXPECT_EQ(clipboard, kKeepBookmarklet);
    EXPECT_NE(copiedText.find(u"Keep in Linkcellar"), Text::npos) << Utf16ToUtf8(copiedText);
    // The extension shown beside the name changes with the kind of file. The name is typed as
    // "links" alone, and the file is then read back as "links.html".
    EXPECT_EQ(extension, u".html");
    EXPECT_EQ(bytes.find("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"), 0u) << bytes.substr(0, 200);
    EXPECT_NE(bytes.find("<DT><H3 ADD_DATE="), std::string::npos);
    EXPECT_EQ(doneText.find(u"Export done: "), 0u) << Utf16ToUtf8(doneText);
}

TEST(SettingsDialog, BrowsersNotFoundAreUntickedAndAnExportNeedsAFullFolder) {
    // The test prefix has neither favourites nor a Firefox profile.
    const ShellKnownFolders known;
    // A condition for the rest, not a result: where one of these browsers is found the labels and
    // ticks would differ, so the test stops here.
    ASSERT_FALSE(DefaultImportRow(ImportBrowser::kInternetExplorer, known).found);
    ASSERT_FALSE(DefaultImportRow(ImportBrowser::kFirefox, known).found);
    test::TempFolder folder;
    WriteDefaultConfig(folder);  // its exportFolder is empty
    ScriptedOrganizer organizer(folder.path());
    Text ieLabel, ffLabel, exportFolder, refusal;
    // Both ticks start as true, so the checks below prove that the boxes were really read.
    bool ieChecked = true, ffChecked = true, stayedOpen = false;
    const auto checked = [](int id) { return SendMessageW(PageItem(kImport, id), BM_GETCHECK, 0, 0) == BST_CHECKED; };
    organizer.script = [&](ScriptedOrganizer& o) {
        Steps s(o);
        Steps::Run({s.Open(), Steps::Shown(), Steps::Tab(kImport), Steps::Do([&] {
                        ieLabel = GetWindowTextOf(PageItem(kImport, IDC_SI_IE));
                        ffLabel = GetWindowTextOf(PageItem(kImport, IDC_SI_FF));
                        ieChecked = checked(IDC_SI_IE);
                        ffChecked = checked(IDC_SI_FF);
                    }),
                    Steps::Tab(kExport),
                    Steps::Do([&] { exportFolder = GetWindowTextOf(PageItem(kExport, IDC_SE_FOLDER)); }),
                    Steps::Type(kExport, IDC_SE_FOLDER, u"out"), Steps::Click(kExport, IDOK),
                    Steps::Answer(L"Error", IDC_MB_BUTTON1, &refusal),
                    Steps::Do([&] { stayedOpen = SettingsDialog() != nullptr; }), Steps::ClickFrame(IDCANCEL),
                    Steps::Closed()});
    };
    organizer.RunModal(nullptr);
    EXPECT_EQ(ieLabel, u"Import Favorites from &Internet Explorer (not found)");
    EXPECT_EQ(ffLabel, u"Import Bookmarks from Mozilla &Firefox (not found)");
    EXPECT_FALSE(ieChecked);
    EXPECT_FALSE(ffChecked);
    // With no export folder in the configuration the page offers the user's documents folder,
    // ending in a backslash.
    EXPECT_EQ(exportFolder, known.Documents() + u"\\");
    EXPECT_EQ(refusal, u"The folder 'out' is not a full path");
    EXPECT_TRUE(stayedOpen);
    // "out" would be resolved against the current directory, so this makes sure that nothing was
    // written there before the refusal.
    EXPECT_FALSE(FileExists(u"out\\export.htm"));
}

constexpr int kBackup = CDlgSettings::kTabBackup;

// Clicks the list row with this name.
Step ClickRow(Text name) {
    return [name] {
        auto* page = dynamic_cast<CDlgSettingsBackup*>(SettingsDialog()->page(kBackup));
        CXListCtrlU& list = page->list();
        // Gives false while no row has the name, so the step also waits for a list that is still
        // filling.
        for (int row = 0; row < list.RowCount(); ++row) {
            if (list.rows()[row].TextAt(0) != name) continue;
            // LVM_GETITEMRECT reads from the left field which part of the row is wanted and then
            // overwrites the whole rectangle, so it is set up anew for the call.
            RECT r{LVIR_BOUNDS, 0, 0, 0};
            list.Send(LVM_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&r));
            ClickAt(list.hwnd(), r.left + 20, (r.top + r.bottom) / 2);
            return true;
        }
        return false;
    };
}

std::vector<Text> PageNames(CXPageArrayCtrl& pages) {
    std::vector<Text> names;
    for (int i = 0; i < pages.document().PageCount(); ++i) names.push_back(pages.document().PageName(i));
    return names;
}

TEST(SettingsDialog, BackupThenRestoreAndADamagedBackupRefused) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    ScriptedOrganizer organizer(folder.path());
    const Text backupFolder = folder.path() + u"Backup\\";
    // The texts are taken from the boxes as they appear, so each closing of the dialog can be
    // matched with the message that led to it.
    Text backupText, restoreQuestion, restoreText, damagedText, bombText, nameAfterClick;
    bool restoreDisabledAtFirst = false;
    std::vector<Text> afterRestore, beforeDamaged, afterDamaged, afterBomb;
    organizer.script = [&](ScriptedOrganizer& o) {
        Steps s(o);
        CXPageArrayCtrl& pages = o.GetPages();
        Steps::Run({s.Open(), Steps::Shown(), Steps::Tab(kBackup), Steps::Do([&] {
                        restoreDisabledAtFirst = !IsWindowEnabled(PageItem(kBackup, IDC_SB_RESTORE));
                    }),
                    Steps::Type(kBackup, IDC_SB_NAME, u"mybackup"), Steps::Click(kBackup, IDC_SB_BACKUP),
                    Steps::Answer(L"Info", IDC_MB_BUTTON1, &backupText), Steps::Closed(), Steps::Do([&] {
                        // Added after the backup was written. The restore has to take it away
                        // again, which is why only "Main" is expected afterwards.
                        pages.AppendPage(u"Later", CXPageArrayCtrl::kDefaultColour);
                        s.Reopen();
                    })});
        Steps::Run({s.Open(), Steps::Shown(), Steps::Tab(kBackup), ClickRow(u"mybackup.bkp"),
                    Steps::Do([&] { nameAfterClick = test::TextOf(PageItem(kBackup, IDC_SB_NAME)); }),
                    Steps::Click(kBackup, IDC_SB_RESTORE),
                    Steps::Answer(L"Warning", IDC_MB_BUTTON1, &restoreQuestion),
                    Steps::Answer(L"Info", IDC_MB_BUTTON1, &restoreText), Steps::Closed(), Steps::Do([&] {
                        afterRestore = PageNames(pages);
                        // Makes the pages differ from the backup once more. If a refused restore
                        // did replace them, "Kept" would be missing and the comparison would show
                        // it.
                        pages.AppendPage(u"Kept", CXPageArrayCtrl::kDefaultColour);
                        beforeDamaged = PageNames(pages);
                        // A backup whose page claims more bytes than a 32-bit process can hold.
                        std::string bytes = test::ReadBytes(backupFolder + u"mybackup.bkp");
                        // Puts the place of the directory together from bytes 12 to 15, low byte
                        // first. They go through uint8_t because a signed char above 0x7F would
                        // otherwise spread its sign over the higher bits.
                        const uint32_t dir =
                            uint32_t(uint8_t(bytes[12])) | uint32_t(uint8_t(bytes[13])) << 8 |
                            uint32_t(uint8_t(bytes[14])) << 16 | uint32_t(uint8_t(bytes[15])) << 24;
                        // Overwrites the decoded size in the first entry, four bytes after its
                        // start, with F0 F0 F0 7F. That reads as 0x7FF0F0F0, about 2.1 GB, while
                        // the packed block stays as it was.
                        for (int i = 0; i < 4; ++i) bytes[dir + 4 + i] = char(i == 3 ? 0x7F : 0xF0);
                        test::WriteBytes(backupFolder + u"damaged.bkp", bytes);
                        s.Reopen();
                    })});
        Steps::Run({s.Open(), Steps::Shown(), Steps::Tab(kBackup), ClickRow(u"damaged.bkp"),
                    Steps::Click(kBackup, IDC_SB_RESTORE), Steps::Answer(L"Warning", IDC_MB_BUTTON1),
                    Steps::Answer(L"Error", IDC_MB_BUTTON1, &damagedText), Steps::Closed(), Steps::Do([&] {
                        afterDamaged = PageNames(pages);
                        // Written while the dialog is closed, so the list finds the file when it
                        // is opened again.
                        test::WriteBytes(backupFolder + u"bomb.bkp", BackupBomb());
                        s.Reopen();
                    })});
        // A small backup whose pages decode to 400 MB: refused in words, the pages kept.
        Steps::Run({s.Open(), Steps::Shown(), Steps::Tab(kBackup), ClickRow(u"bomb.bkp"),
                    Steps::Click(kBackup, IDC_SB_RESTORE), Steps::Answer(L"Warning", IDC_MB_BUTTON1),
                    Steps::Answer(L"Error", IDC_MB_BUTTON1, &bombText), Steps::Closed(),
                    Steps::Do([&] { afterBomb = PageNames(pages); })});
    };
    organizer.RunModal(nullptr);
    EXPECT_TRUE(restoreDisabledAtFirst);
    EXPECT_EQ(backupText, u"Backup done");
    EXPECT_TRUE(FileExists(backupFolder + u"mybackup.bkp"));
    EXPECT_EQ(nameAfterClick, u"mybackup.bkp");
    EXPECT_EQ(restoreQuestion, u"This will DELETE all your current pages!\nDo you want to continue?");
    EXPECT_EQ(restoreText, u"Restore done");
    EXPECT_EQ(afterRestore, (std::vector<Text>{u"Main"}));
    EXPECT_EQ(damagedText, u"Restore failed");
    EXPECT_EQ(afterDamaged, beforeDamaged);
    // 400 MB is over the limit of 256 MB and gets its reason in the message, unlike the damaged
    // file above. In both cases the pages stay as they were.
    EXPECT_EQ(bombText, u"Restore failed (too large: more than 256 MB once decoded)");
    EXPECT_EQ(afterBomb, beforeDamaged);
}

// Needs the dialog to be open, as neither it nor the page is checked for null. The rows are read
// anew on each call, which makes it fit for a waiting step.
bool ListShows(const Text& name) {
    auto* page = dynamic_cast<CDlgSettingsBackup*>(SettingsDialog()->page(kBackup));
    for (int row = 0; row < page->list().RowCount(); ++row)
        if (page->list().rows()[row].TextAt(0) == name) return true;
    return false;
}

TEST(SettingsDialog, TheDayBackupJoinsTheListOnceWholeAndABackupWaitsForIt) {
    const Text today = BackupFileName(true);
    {
        // Open while the day's backup is held: the list gains it once it is there, keeping the row
        // the user picked.
        test::TempFolder folder;
        WriteDefaultConfig(folder);
        CreateOneFolder(folder.path() + u"Backup\\");
        // The content is no real backup, and need not be: the row is only picked here, not
        // restored.
        test::WriteBytes(folder.path() + u"Backup\\older.bkp", "x");
        ScriptedOrganizer organizer(folder.path());
        test::HeldWriter held;
        // Put in place before RunModal, so that the day's backup is held from its start.
        organizer.dailyBackup().SetWriter(held.writer());
        bool shownWhileWriting = true, shownWhenWhole = false;
        Text selected;
        organizer.script = [&](ScriptedOrganizer& o) {
            Steps s(o);
            Steps::Run({s.Open(), Steps::Shown(), Steps::Tab(kBackup), ClickRow(u"older.bkp"), Steps::Do([&] {
                            // Looks at the list first and releases the writer afterwards. The
                            // other way round the file could already be listed, and the check
                            // would prove nothing.
                            shownWhileWriting = ListShows(today);
                            held.Release();
                        }),
                        [&] { return ListShows(today); }, Steps::Do([&] {
                            shownWhenWhole = true;
                            // A list that is filled again could lose the picked row. The name box
                            // and the enabled Restore button both show that it did not.
                            selected = test::TextOf(PageItem(kBackup, IDC_SB_NAME));
                            const bool restoreOn = IsWindowEnabled(PageItem(kBackup, IDC_SB_RESTORE));
                            EXPECT_TRUE(restoreOn) << "the row picked stays picked";
                        }),
                        Steps::ClickFrame(IDCANCEL), Steps::Closed()});
            held.Release();  // whatever happened above, the close must not wait forever
        };
        organizer.RunModal(nullptr);
        EXPECT_FALSE(shownWhileWriting);
        EXPECT_TRUE(shownWhenWhole);
        EXPECT_EQ(selected, u"older.bkp");
    }
    {
        // "Backup" under the day's name while that is still held: it waits, and then asks before
        // replacing the file the day's backup wrote.
        test::TempFolder folder;
        WriteDefaultConfig(folder);
        ScriptedOrganizer organizer(folder.path());
        test::HeldWriter held;
        organizer.dailyBackup().SetWriter(held.writer());
        std::atomic<bool> clicked{false};
        // The click on "Backup" waits for the day's backup on the window's own thread, so no later
        // step could release the writer. Another thread does it once the flag is set, which
        // happens just before the click.
        std::thread releaser = held.ReleaseWhen(clicked);
        Text question;
        organizer.script = [&](ScriptedOrganizer& o) {
            Steps s(o);
            Steps::Run({s.Open(), Steps::Shown(), Steps::Tab(kBackup),
                        Steps::Type(kBackup, IDC_SB_NAME, today), Steps::Do([&] { clicked = true; }),
                        Steps::Click(kBackup, IDC_SB_BACKUP),
                        Steps::Answer(L"Warning", IDC_MB_BUTTON2, &question), Steps::ClickFrame(IDCANCEL),
                        Steps::Closed()});
            // Set again in case the steps broke off before reaching the flag; otherwise the
            // releasing thread would go on waiting and the join below would not return.
            clicked = true;
        };
        organizer.RunModal(nullptr);
        releaser.join();
        // The question can only come up if the file was there when the name was checked, so the
        // click did wait for the day's backup to be written.
        EXPECT_EQ(question, FileExistsQuestion(folder.path() + u"Backup\\" + today));
        EXPECT_EQ(test::ConfigValue(folder, u"autoBackup"), today);
    }
}

}  // namespace
}  // namespace lc
