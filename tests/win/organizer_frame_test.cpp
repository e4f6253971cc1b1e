// The main window's frame: placement from config.ini, the status bar, the system menu, saving on
// close, minimise, session end and the minute timer, the taskbar-button switch, Help and About.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "app/application.h"
#include "app/config_model.h"
#include "app/organizer_dlg.h"
#include "app/pack.h"
#include "app/paths_model.h"
#include "app/startup.h"
#include "dialogs/help_dlg.h"
#include "model/archive.h"
#include "model/backup.h"
#include "model/page_file.h"
#include "model/workspace_doc.h"
#include "resources/resource.h"
#include "resources/workspace_ids.h"
#include "tests/unit/model_store/held_writer.h"
#include "tests/win/organizer_fixture.h"
#include "tests/win/support/win_test.h"
#include "uikit/edit_float.h"
#include "uikit/kit.h"
#include "util/file.h"
#include "win/folder_claim.h"
#include "win/message_loop.h"
#include "win/wtext.h"

namespace lc {
namespace {

using test::ConfigText;
using test::ConfigValue;
using test::ScriptedOrganizer;
using test::WriteConfig;
using test::WriteDefaultConfig;

// RECT is a plain C struct without equality. GoogleTest's own comparison code would not find an
// operator declared in this namespace, so the tests write the comparison out inside EXPECT_TRUE.
// The parentheses around RECT{...} keep its commas from splitting the macro's arguments.
bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The window exists only while RunModal runs, so the script copies what it sees into locals and
// the checks follow afterwards. config.ini holds left, top, width and height: 99,7,1015,740
// becomes the rectangle 99,7 to 1114,747, since 99+1015=1114 and 7+740=747.
TEST(OrganizerFrame, DefaultConfigPlacesTheWindowAndCloseRewritesTheFile) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    ScriptedOrganizer organizer(folder.path());
    RECT window{}, bar{}, client{};
    Text title, aboutText;
    // The flags start at the value that fails their check, so a script that never ran cannot pass
    // the test.
    bool zoomed = true, appWindow = false, separator = false, barVisible = false;
    organizer.script = [&](ScriptedOrganizer& o) {
        title = GetWindowTextOf(o.hwnd());
        window = o.WindowRect();
        zoomed = IsZoomed(o.hwnd());
        appWindow = GetWindowLongW(o.hwnd(), GWL_EXSTYLE) & WS_EX_APPWINDOW;
        client = o.ClientRect();
        const HWND status = GetDlgItem(o.hwnd(), IDC_STATUSBAR);
        barVisible = IsWindowVisible(status);
        GetWindowRect(status, &bar);
        // GetWindowRect answers in screen coordinates. Mapping the rectangle as two points brings
        // it into the main window's client area, where the bar must fill the bottom 17 pixels.
        MapWindowPoints(nullptr, o.hwnd(), reinterpret_cast<POINT*>(&bar), 2);
        const HMENU menu = GetSystemMenu(o.hwnd(), FALSE);
        const int count = GetMenuItemCount(menu);
        wchar_t text[64] = {};
        GetMenuStringW(menu, CXOrganizerDlg::kAboutSysCommand, text, 64, MF_BYCOMMAND);
        aboutText = FromW(text);
        // About is the last item, at count - 1, so the separator must be the item just before it,
        // at count - 2.
        separator = GetMenuState(menu, UINT(count - 2), MF_BYPOSITION) & MF_SEPARATOR;
        EXPECT_EQ(GetMenuItemID(menu, count - 1), CXOrganizerDlg::kAboutSysCommand);
        // A line that only this test wrote: it must be gone once the window has saved.
        WriteConfig(folder, ConfigText(folder) + u"written-by-test=1\r\n");
    };
    // The fixture posts WM_CLOSE after the script, and a dialog closed that way ends with
    // IDCANCEL.
    EXPECT_EQ(organizer.RunModal(nullptr), IDCANCEL);
    EXPECT_EQ(title, u"Quarnel Labs Linkcellar");
    EXPECT_TRUE(window == (RECT{99, 7, 1114, 747}));
    EXPECT_FALSE(zoomed);
    EXPECT_TRUE(appWindow);
    EXPECT_TRUE(barVisible);
    EXPECT_TRUE(bar == (RECT{0, client.bottom - 17, client.right, client.bottom}));
    EXPECT_EQ(aboutText, u"&About Linkcellar...");
    EXPECT_TRUE(separator);
    EXPECT_EQ(ConfigValue(folder, u"pos"), u"99,7,1015,740");
    EXPECT_EQ(ConfigValue(folder, u"written-by-test"), u"(none)");
    EXPECT_EQ(ConfigValue(folder, u"pagCount"), u"1");
    EXPECT_EQ(ConfigValue(folder, u"findPos"), u"365,260,550,250");
}

// F1 and the toolbar's Help button show the one help window of the main window; the system menu's
// About entry and the toolbar's About button open the About box over it.
TEST(OrganizerFrame, HelpAndAboutAreTheMainWindowsFromKeyMenuAndToolbarAlike) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    ScriptedOrganizer organizer(folder.path());
    std::vector<HWND> aboutOwners;
    // An open About box holds up the message that opened it, so the script cannot close the box
    // itself. The timer does so from within the box's own loop, noting the owner first. Returning
    // false leaves it running, because the same timer has two boxes to close.
    test::ThreadTimer closeAbout(20, [&] {
        if (const HWND about = test::FindThreadWindow(L"About Linkcellar")) {
            aboutOwners.push_back(GetWindow(about, GW_OWNER));
            PostMessageW(about, WM_COMMAND, IDCANCEL, 0);
        }
        return false;
    });
    HWND main = nullptr, owner = nullptr;
    CDlgHelp* byKey = nullptr;
    CDlgHelp* byButton = nullptr;
    bool shownByKey = false, shownByButton = false;
    organizer.script = [&](ScriptedOrganizer& o) {
        main = o.hwnd();
        const HWND toolbar = o.GetPages().toolbar().hwnd();
        o.Send(WM_HELP);
        byKey = o.helpAbout().helpWindow();
        // Leaves only the script. The window still closes, and ASSERT_NE after RunModal reports
        // the missing help window.
        if (!byKey) return;
        shownByKey = IsWindowVisible(byKey->hwnd());
        owner = GetWindow(byKey->hwnd(), GW_OWNER);
        // Dismisses the help window before the toolbar button is tried, so that the button has to
        // show it again. The later comparison of pointers proves that the same object came back.
        byKey->Send(WM_COMMAND, IDCANCEL, 0);
        SendMessageW(toolbar, WM_COMMAND, MAKEWPARAM(IDC_TB_HELP, BN_CLICKED), 0);
        byButton = o.helpAbout().helpWindow();
        shownByButton = byButton && IsWindowVisible(byButton->hwnd());
        o.Send(WM_SYSCOMMAND, CXOrganizerDlg::kAboutSysCommand);
        SendMessageW(toolbar, WM_COMMAND, MAKEWPARAM(IDC_TB_ABOUT, BN_CLICKED), 0);
    };
    organizer.RunModal(nullptr);
    ASSERT_NE(byKey, nullptr);
    EXPECT_TRUE(shownByKey);
    EXPECT_EQ(owner, main);
    EXPECT_EQ(byButton, byKey) << "one help window, kept where the user left it";
    EXPECT_TRUE(shownByButton);
    EXPECT_EQ(aboutOwners, (std::vector<HWND>{main, main}));
}

// With no config.ini the start falls back to a maximised window and one default page, and the
// close writes both out. The fifth number of pos is the window state: 1 for maximised, 2 for
// minimised, and absent for a normal window.
TEST(OrganizerFrame, WithoutConfigTheWindowStartsMaximised) {
    test::TempFolder folder;
    ScriptedOrganizer organizer(folder.path());
    bool zoomed = false;
    RECT bar{}, client{};
    organizer.script = [&](ScriptedOrganizer& o) {
        zoomed = IsZoomed(o.hwnd());
        client = o.ClientRect();
        GetWindowRect(o.GetStatusBar().hwnd(), &bar);
        MapWindowPoints(nullptr, o.hwnd(), reinterpret_cast<POINT*>(&bar), 2);
    };
    organizer.RunModal(nullptr);
    EXPECT_TRUE(zoomed);
    EXPECT_TRUE(bar == (RECT{0, client.bottom - 17, client.right, client.bottom}));
    const Text pos = ConfigValue(folder, u"pos");
    // A missing key reads as "(none)", which has two characters to cut off, so the check then
    // fails with a message instead of running past the start of the text.
    EXPECT_EQ(pos.substr(pos.size() - 2), u",1") << "saved as maximised: " << Narrow(pos);
    EXPECT_EQ(ConfigValue(folder, u"pagCount"), u"1") << "the default page";
    Text page;
    EXPECT_TRUE(ReadTextFile(PageFilePath(0, folder.path()), page));
    EXPECT_EQ(page, u"pag=Page\r\ncol=b0cbe0");
    // Without the key the export folder is the desktop, ending with a backslash.
    const Text exportFolder = ConfigValue(folder, u"exportFolder");
    EXPECT_NE(exportFolder.find(u"Desktop"), Text::npos) << Narrow(exportFolder);
    EXPECT_EQ(exportFolder.back(), u'\\');
}

// A minimised window's own rectangle is a small one parked off the screen. Saving that would lose
// the user's placement, so the file must hold the normal rectangle even when no move or size has
// yet reported one. ParseRect returns the state, here 2.
TEST(OrganizerFrame, MinimisedBeforeAnyResizeItKeepsARealRectangle) {
    test::TempFolder folder;
    ScriptedOrganizer organizer(folder.path());
    organizer.script = [](ScriptedOrganizer& o) { o.Send(WM_SYSCOMMAND, SC_MINIMIZE); };
    organizer.RunModal(nullptr);
    Rect pos;
    EXPECT_EQ(ParseRect(ConfigValue(folder, u"pos"), pos), 2);
    EXPECT_GT(pos.Width(), 100);
    EXPECT_GT(pos.Height(), 100);
}

// A pos of three numbers is invalid and is treated like a missing one. State 2 starts minimised
// and is saved back unchanged, while state 1 starts maximised.
TEST(OrganizerFrame, InvalidPosMaximisesAndState2Minimises) {
    struct Case {
        const char16_t* pos;
        bool zoomed, iconic;
        const char16_t* saved;  // null: not compared
    };
    const Case cases[] = {
        {u"pos=1,2,3", true, false, nullptr},
        {u"pos=10,10,800,600,2", false, true, u"10,10,800,600,2"},
        {u"pos=30,40,700,500,1", true, false, nullptr},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder, because closing the window rewrites config.ini and would
        // otherwise feed the next case.
        test::TempFolder folder;
        WriteConfig(folder, Text(c.pos) + u"\r\n");
        ScriptedOrganizer organizer(folder.path());
        bool zoomed = false, iconic = false;
        organizer.script = [&](ScriptedOrganizer& o) {
            zoomed = IsZoomed(o.hwnd());
            iconic = IsIconic(o.hwnd());
        };
        organizer.RunModal(nullptr);
        EXPECT_EQ(zoomed, c.zoomed) << Narrow(c.pos);
        EXPECT_EQ(iconic, c.iconic) << Narrow(c.pos);
        if (c.saved) {
            EXPECT_EQ(ConfigValue(folder, u"pos"), c.saved);
        }
    }
}

// Starting from 99,7 with size 1015 by 740, the move to 50,60 gives right 50+1015=1065 and bottom
// 60+740=800. The new size of 700 by 500 then gives 750 and 560. The file stores this as
// 50,60,700,500 with state 2 for minimised.
TEST(OrganizerFrame, TheNormalRectangleFollowsMovesAndSizes) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    ScriptedOrganizer organizer(folder.path());
    RECT afterMove{}, afterSize{}, bar{}, client{};
    organizer.script = [&](ScriptedOrganizer& o) {
        // SWP_NOSIZE makes the two zeros for width and height count for nothing, just as
        // SWP_NOMOVE does for the position in the next call.
        SetWindowPos(o.hwnd(), nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        afterMove = o.NormalRect();
        SetWindowPos(o.hwnd(), nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
        afterSize = o.NormalRect();
        client = o.ClientRect();
        GetWindowRect(o.GetStatusBar().hwnd(), &bar);
        MapWindowPoints(nullptr, o.hwnd(), reinterpret_cast<POINT*>(&bar), 2);
        // Minimised, the file keeps the rectangle the window had before.
        o.Send(WM_SYSCOMMAND, SC_MINIMIZE);
    };
    organizer.RunModal(nullptr);
    EXPECT_TRUE(afterMove == (RECT{50, 60, 1065, 800}));
    EXPECT_TRUE(afterSize == (RECT{50, 60, 750, 560}));
    EXPECT_TRUE(bar == (RECT{0, client.bottom - 17, client.right, client.bottom}));
    EXPECT_EQ(ConfigValue(folder, u"pos"), u"50,60,700,500,2");
}

// Before each trigger config.ini is deleted, so finding it again proves that this trigger wrote it
// and not an earlier one. The order matters: the timer checks need the modified flag at a known
// value, first 0 and then 1.
TEST(OrganizerFrame, MinimiseSessionEndAndTheMinuteTimerSave) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    ScriptedOrganizer organizer(folder.path());
    const Text config = ConfigFilePath(folder.path());
    bool savedOnMinimise = false, savedOnQuery = false, answeredYes = false;
    bool timerWithoutChange = true, timerAfterChange = false;
    // The flag is set to 0 or 1 here, so -1 shows that the script never got as far as reading it.
    int flagAfterTimer = -1;
    organizer.script = [&](ScriptedOrganizer& o) {
        DeleteOneFile(config);
        o.Send(WM_SYSCOMMAND, SC_MINIMIZE);
        savedOnMinimise = FileExists(config);
        // Brings the window back so that the session-end query meets a normal window, not one
        // still minimised by the step before.
        ShowWindow(o.hwnd(), SW_RESTORE);

        DeleteOneFile(config);
        answeredYes = o.Send(WM_QUERYENDSESSION) != 0;
        savedOnQuery = FileExists(config);

        DeleteOneFile(config);
        // With nothing modified the minute timer must leave the disk alone, so the deleted file
        // stays missing. With the flag at 1 the same message writes it and sets the flag back to
        // 0.
        App().modified().Set(0);
        o.Send(WM_TIMER, CXOrganizerDlg::kSaveTimer);
        timerWithoutChange = FileExists(config);
        App().modified().Set(1);
        o.Send(WM_TIMER, CXOrganizerDlg::kSaveTimer);
        timerAfterChange = FileExists(config);
        flagAfterTimer = App().modified().Get();
    };
    organizer.RunModal(nullptr);
    EXPECT_TRUE(savedOnMinimise);
    EXPECT_TRUE(answeredYes);
    EXPECT_TRUE(savedOnQuery);
    EXPECT_FALSE(timerWithoutChange);
    EXPECT_TRUE(timerAfterChange);
    EXPECT_EQ(flagAfterTimer, 0);
}

// The modified flag is what makes the minute timer try again. It may drop to 0 only after a save
// that succeeded, otherwise a failed write would be forgotten and the change lost if the program
// ended unexpectedly.
TEST(OrganizerFrame, AFailedMinuteSaveIsTriedAgainAndModesOrTheFindDialogsPlaceAloneAreSaved) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    ScriptedOrganizer organizer(folder.path());
    const Text page = PageFilePath(0, folder.path());
    int flagAfterFailure = -1, flagAfterRetry = -1, flagAfterMode = -1, flagAfterFindShown = -1,
        flagAfterFindMoved = -1, flagAfterFindHidden = -1;
    bool writtenOnRetry = false;
    Text placeSaved, shownSaved;
    organizer.script = [&](ScriptedOrganizer& o) {
        // A folder in the page file's place: the page cannot be written.
        DeleteOneFile(page);
        CreateOneFolder(page);
        App().modified().Set(1);
        o.Send(WM_TIMER, CXOrganizerDlg::kSaveTimer);
        flagAfterFailure = App().modified().Get();
        // Clears the way for the page file. The flag is not set again, so the second timer message
        // saves only if the failure left it at 1.
        RemoveEmptyFolder(page);
        o.Send(WM_TIMER, CXOrganizerDlg::kSaveTimer);
        flagAfterRetry = App().modified().Get();
        writtenOnRetry = FileExists(page);
        // Edit mode lives in config.ini only; switching it is still a change to save.
        o.SetEditMode(false);
        flagAfterMode = App().modified().Get();
        o.SetEditMode(true);
        // So is the find dialog's place: shown, then moved (a move or size by the user ends with
        // WM_EXITSIZEMOVE), then hidden; the minute's save writes each.
        App().modified().Set(0);
        o.GetFindDialog().ShowFind(true);
        flagAfterFindShown = App().modified().Get();
        App().modified().Set(0);
        MoveWindow(o.GetFindDialog().hwnd(), 40, 30, 600, 300, TRUE);
        // MoveWindow moves the dialog from code and does not produce this message, which Windows
        // sends only at the end of a user's drag, so the test sends it. The minute's save then
        // stores left, top, width and height as 40,30,600,300.
        o.GetFindDialog().Send(WM_EXITSIZEMOVE);
        flagAfterFindMoved = App().modified().Get();
        o.Send(WM_TIMER, CXOrganizerDlg::kSaveTimer);
        placeSaved = ConfigValue(folder, u"findPos");
        // Reset by hand so that the 1 read next can only come from hiding the dialog.
        App().modified().Set(0);
        o.GetFindDialog().ShowFind(false);
        flagAfterFindHidden = App().modified().Get();
        o.Send(WM_TIMER, CXOrganizerDlg::kSaveTimer);
        shownSaved = ConfigValue(folder, u"findOn");
    };
    organizer.RunModal(nullptr);
    EXPECT_EQ(flagAfterFailure, 1) << "kept for the next minute";
    EXPECT_EQ(flagAfterRetry, 0);
    EXPECT_TRUE(writtenOnRetry);
    EXPECT_EQ(flagAfterMode, 1);
    EXPECT_EQ(flagAfterFindShown, 1);
    EXPECT_EQ(flagAfterFindMoved, 1);
    EXPECT_EQ(placeSaved, u"40,30,600,300");
    EXPECT_EQ(flagAfterFindHidden, 1);
    EXPECT_EQ(shownSaved, u"0");
}

// The stored place may belong to a monitor that is unplugged for now. The window is moved into
// view with its width of 700 kept, but pos is saved as it was read, so the old place works again
// when the monitor returns. State 0 is a normal window and is left out when saved.
TEST(OrganizerFrame, APlaceOnNoMonitorIsShownOnOneAndStaysStored) {
    test::TempFolder folder;
    WriteConfig(folder, u"pos=6000,5000,700,500,0\r\n");
    ScriptedOrganizer organizer(folder.path());
    bool onMonitor = false;
    RECT shown{};
    organizer.script = [&](ScriptedOrganizer& o) {
        // MONITOR_DEFAULTTONULL gives null for a window that touches no monitor; the other
        // defaults would name the nearest or primary one and hide a failure.
        onMonitor = MonitorFromWindow(o.hwnd(), MONITOR_DEFAULTTONULL) != nullptr;
        shown = o.WindowRect();
    };
    organizer.RunModal(nullptr);
    EXPECT_TRUE(onMonitor);
    EXPECT_EQ(shown.right - shown.left, 700);
    EXPECT_EQ(ConfigValue(folder, u"pos"), u"6000,5000,700,500") << "until the user moves it";
}

TEST(OrganizerFrame, ARenameLeftOpenIsSavedAtCloseAndSessionEndButNotByTheTimer) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    ScriptedOrganizer organizer(folder.path());
    const Text pageFile = PageFilePath(0, folder.path());
    // Opens the in-place editor on the first tab and fills it without committing, as if the user
    // were still typing. The ASSERT leaves only this lambda, so the script goes on after a
    // failure.
    auto typeIntoTab = [](ScriptedOrganizer& o, const wchar_t* text) {
        o.GetPages().RenamePageInPlace(0);
        ASSERT_TRUE(Kit().editor().IsOpen());
        SetWindowTextW(Kit().editor().hwnd(), text);
    };
    bool openAfterTimer = false;
    Text afterTimer, afterQuery;
    organizer.script = [&](ScriptedOrganizer& o) {
        typeIntoTab(o, L"Halfway");
        // Without a pending change the timer would write nothing, and the missing "Halfway" in the
        // page file would prove nothing.
        App().modified().Set(1);
        o.Send(WM_TIMER, CXOrganizerDlg::kSaveTimer);
        openAfterTimer = Kit().editor().IsOpen();
        ReadTextFile(pageFile, afterTimer);
        // Ends the first edit so that the next call starts a rename of its own for the session-end
        // case.
        Kit().editor().Close(0);

        typeIntoTab(o, L"Session");
        o.Send(WM_QUERYENDSESSION);
        ReadTextFile(pageFile, afterQuery);
        typeIntoTab(o, L"Closing");  // then the script closes the window
    };
    organizer.RunModal(nullptr);
    EXPECT_TRUE(openAfterTimer) << "the minute's save leaves the user typing";
    EXPECT_EQ(afterTimer.find(u"Halfway"), Text::npos);
    EXPECT_NE(afterQuery.find(u"pag=Session\r\n"), Text::npos);
    Text closed;
    ASSERT_TRUE(ReadTextFile(pageFile, closed));
    EXPECT_NE(closed.find(u"pag=Closing\r\n"), Text::npos) << Utf16ToUtf8(closed);
}

// Ctrl+F as the user presses it in the main window: the key through the program's own loop.
void PressCtrlF(HWND window) {
    // The Ctrl state is set in this thread's keyboard table, where 0x80 means held down, because a
    // key message does not carry it. The message is handed straight to the loop's dispatch and not
    // posted, so it is handled before Ctrl is released again below.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    MSG msg{window, WM_KEYDOWN, 'F', 1, GetTickCount(), {}};
    DispatchThreadMessage(msg);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
}

// A left click by real input at a point of the screen; messages are handled until the click has
// made `window` the active one and the input queue is empty.
void ClickInto(HWND window, POINT screen) {
    // The input events carry no movement, so the click lands wherever the cursor is; it has to be
    // placed first.
    SetCursorPos(screen.x, screen.y);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
    // Activation comes with the button going down, while the button going up may still be queued.
    // Waiting for an empty input queue as well keeps that leftover from disturbing the next step.
    EXPECT_TRUE(test::PumpUntil([&] { return GetActiveWindow() == window && !GetQueueStatus(QS_INPUT); }));
}

// Whether `above` lies before `below` in the z-order of top-level windows.
bool Above(HWND above, HWND below) {
    // GW_HWNDPREV steps towards the top of the z-order and gives null past the topmost window, so
    // a window that is lower down, or is `below` itself, yields false.
    for (HWND w = GetWindow(below, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV)) {
        if (w == above) return true;
    }
    return false;
}

TEST(OrganizerFrame, TheFindDialogStaysAboveTheMainWindowAndCtrlFBringsItBack) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    ScriptedOrganizer organizer(folder.path());
    HWND owner = nullptr, main = nullptr;
    bool aboveAfterClick = false, focusedFirst = false, focusedAgain = false, stillShown = false;
    Text textAfter;
    organizer.script = [&](ScriptedOrganizer& o) {
        CDlgFind& find = o.GetFindDialog();
        main = o.hwnd();
        owner = GetWindow(find.hwnd(), GW_OWNER);
        PressCtrlF(o.hwnd());
        focusedFirst = GetFocus() == find.editWindow();
        SetWindowTextW(find.editWindow(), L"kept");
        // The user clicks back into the main window: the dialog stays over it, and Ctrl+F returns
        // to its text without changing it.
        RECT pages = o.GetPages().WindowRect();
        ClickInto(o.hwnd(), POINT{pages.right - 40, pages.bottom - 40});
        // Where Wine's restacking leaves the dialog a moment after such a click.
        SetWindowPos(find.hwnd(), o.hwnd(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        aboveAfterClick = test::PumpUntil([&] { return Above(find.hwnd(), o.hwnd()); });
        // The key goes to the pages' window this time and not to the frame, so the shortcut has to
        // work from there too.
        PressCtrlF(o.GetPages().hwnd());
        focusedAgain = GetFocus() == find.editWindow();
        stillShown = find.IsShown() && IsWindowVisible(find.hwnd());
        textAfter = find.EditText();
        find.ShowFind(false);
    };
    // Owned by a hidden window, as the program's host owns it.
    Window host;
    // Created without WS_VISIBLE, so it stays hidden. It is declared outside the script and
    // outlives RunModal, which needs its owner for the whole run.
    ASSERT_TRUE(host.Create(Window::kDefaultClass, 0, WS_POPUP, RECT{0, 0, 10, 10}, nullptr));
    organizer.RunModal(host.hwnd());
    EXPECT_EQ(owner, main);
    EXPECT_TRUE(focusedFirst);
    EXPECT_TRUE(aboveAfterClick);
    EXPECT_TRUE(focusedAgain);
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(textAfter, u"kept");
}

// The keyboard starts in the page's first panel in reading order, not in the status bar.
TEST(OrganizerFrame, TheKeyboardStartsInTheFirstPanel) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    // Replaces the default page. The file lists the panel with top 200 first and the one with top
    // 10 second, so file order and reading order disagree and only the second panel, index 1, is
    // the right answer.
    ASSERT_TRUE(WriteTextFile(PageFilePath(0, folder.path()),
                              u"pag=Main\r\ncol=b0cbe0\r\nwnd=Lower\r\npos=10,200,300,400\r\ncol=b6d7a8\r\n"
                              u"grp=0,One\r\nwnd=Upper\r\npos=400,10,700,180\r\ncol=b6d7a8\r\ngrp=0,Two"));
    ScriptedOrganizer organizer(folder.path());
    bool inUpper = false, inStatusBar = true;
    organizer.script = [&](ScriptedOrganizer& o) {
        CXPageCtrl* page = o.GetPages().CurrentPage();
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->PanelCount(), 2);
        const HWND upper = page->Panel(1)->tree().hwnd();
        // The focus may settle only after start-up messages have been handled, so the test pumps
        // messages until it arrives and does not read it once.
        inUpper = test::PumpUntil([&] { return GetFocus() == upper; });
        inStatusBar = GetFocus() == o.GetStatusBar().hwnd();
    };
    organizer.RunModal(nullptr);
    EXPECT_TRUE(inUpper);
    EXPECT_FALSE(inStatusBar);
}

// The command-line tool holds the folder while it syncs: a start waits for it, and says so when
// the folder stays held.
TEST(OrganizerFrame, AStartWaitsForTheToolsSyncOfItsFolder) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    for (const bool released : {true, false}) {
        bool first = false;
        // The test plays the tool by taking the claim itself. `first` must be true in both rounds,
        // which also shows that the round before left no claim behind.
        KernelHandle claim = ClaimDataFolderMapping(folder.path(), first);
        ASSERT_TRUE(first);
        // The tool's sync ends a moment after the start.
        std::thread tool([&] {
            if (!released) return;
            Sleep(300);
            claim.Reset();
        });
        test::AnsweredBoxes boxes(L"Error");
        ScriptedOrganizer organizer(folder.path());
        bool ran = false;
        organizer.script = [&](ScriptedOrganizer&) { ran = true; };
        const DWORD start = GetTickCount();
        organizer.RunModal(nullptr);
        tool.join();
        EXPECT_EQ(ran, released);
        EXPECT_EQ(boxes.count, released ? 0 : 1);
        if (!released) {
            EXPECT_NE(boxes.message.find(u"is being synced by linkcellar-tool"), Text::npos)
                << Utf16ToUtf8(boxes.message);
            // The unsigned difference stays right even if the tick counter wraps to zero during
            // the wait.
            EXPECT_GE(GetTickCount() - start, CXOrganizerDlg::kClaimWaitMs);
        }
    }
}

// A save before loading could put an empty state in place of the user's settings and pages. The
// fixture sends the session-end query ahead of the real start-up and looks for config.ini at once,
// before the later close can create it.
TEST(OrganizerFrame, NothingIsWrittenBeforeStartupHasLoaded) {
    test::TempFolder folder;
    ScriptedOrganizer organizer(folder.path());
    organizer.queryBeforeStartup = true;
    organizer.RunModal(nullptr);
    EXPECT_FALSE(organizer.wroteBeforeStartup);
    EXPECT_TRUE(FileExists(ConfigFilePath(folder.path())));  // the close still saves
}

// The main window with a note of when its close begins.
class ClosingOrganizer : public ScriptedOrganizer {
public:
    using ScriptedOrganizer::ScriptedOrganizer;
    // Set on the window's thread and read by the releasing thread, hence atomic.
    std::atomic<bool> closing{false};

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        // The default dialog handling turns WM_CLOSE into this command. The flag must be set
        // before the base class gets the message: its close waits for the backup, and the backup
        // is let go only after the flag, so setting it later would leave both waiting.
        if (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL) closing = true;
        return ScriptedOrganizer::OnMessage(msg, wp, lp);
    }
};

// A first start of the day over one page of `items` links.
void WriteLargeWorkspace(const test::TempFolder& folder, int items) {
    WriteDefaultConfig(folder);
    Text page = u"pag=Large\r\ncol=b0cbe0\r\nwnd=Links\r\npos=10,10,300,400\r\ncol=b6d7a8";
    // Each link takes two lines, for example "web=0,Link 0" and then its address. The line break
    // comes before each line and not after it, so the page ends without one.
    for (int i = 0; i < items; ++i) {
        const Text n = Widen(std::to_string(i));
        page += u"\r\nweb=0,Link " + n + u"\r\nhttps://www.example.org/news/" + n;
    }
    ASSERT_TRUE(WriteTextFile(PageFilePath(0, folder.path()), page));
}

TEST(OrganizerFrame, TheDayBackupIsWrittenWhileTheWindowAnswersAndCloseWaitsForIt) {
    test::TempFolder folder;
    WriteLargeWorkspace(folder, 20000);
    ClosingOrganizer organizer(folder.path());
    test::HeldWriter held;
    // The held writer has to be in place before RunModal, because start-up begins the day's
    // backup.
    organizer.dailyBackup().SetWriter(held.writer());
    const Text name = BackupFileName(true);
    const Text path = BackupFolderPath(folder.path()) + name;
    bool reached = false, writing = false, fileBefore = true, listedBefore = true, answered = false;
    bool shownBefore = false, hiddenWhileWaiting = false;
    std::thread releaser;
    organizer.script = [&](ScriptedOrganizer& o) {
        // Blocks until the worker is inside the writer and held there. The checks that follow
        // therefore see a backup that has begun but cannot finish.
        reached = held.WaitEntered();
        writing = o.DailyBackupWriting();
        shownBefore = IsWindowVisible(o.hwnd()) != FALSE;
        fileBefore = FileExists(path);
        const auto& list = App().settings().autoBackup;
        listedBefore = std::find(list.begin(), list.end(), name) != list.end();
        // Another program's message is answered while the backup is held.
        std::atomic<bool> done{false};
        // A message sent from another thread is answered only when the window's thread handles
        // messages. The sender gives up after 10 seconds and the pump runs for up to 15, so the
        // join below cannot hang on an unanswered message.
        std::thread asker([&] {
            DWORD_PTR result = 0;
            answered = SendMessageTimeoutW(o.hwnd(), WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result) != 0;
            done = true;
        });
        test::PumpUntil([&] { return done.load(); }, 15000);
        asker.join();
        // Let go only once the close has begun, which must then wait for it out of sight.
        const HWND window = o.hwnd();
        // This thread outlives the script's call, so it takes the window handle by value and
        // refers only to objects of the test itself.
        releaser = std::thread([&held, &organizer, &hiddenWhileWaiting, window] {
            while (!organizer.closing.load()) std::this_thread::yield();
            // The limit makes sure the writer is let go even if the window never hides. The test
            // then fails on hiddenWhileWaiting instead of hanging in the close.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (IsWindowVisible(window) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            hiddenWhileWaiting = !IsWindowVisible(window);
            held.Release();
        });
    };
    organizer.RunModal(nullptr);
    // The join comes before the first ASSERT, since returning with a running thread would end the
    // whole program. The thread was never started if the script did not run, hence the check.
    if (releaser.joinable()) releaser.join();
    ASSERT_TRUE(reached);
    EXPECT_TRUE(writing);
    EXPECT_FALSE(fileBefore);
    EXPECT_FALSE(listedBefore) << "named only once written";
    EXPECT_TRUE(answered);
    EXPECT_TRUE(shownBefore);
    EXPECT_TRUE(hiddenWhileWaiting) << "the window goes before the close waits";
    EXPECT_EQ(ConfigValue(folder, u"autoBackup"), name) << "the close waited and recorded it";
    // The backup holds the workspace the close saved.
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    CXWorkspaceDoc restored;
    ASSERT_TRUE(RestoreBackupBytes(restored, bytes));
    CXArchive archive;
    // Writing the restored page out again and comparing it with the page file shows that the
    // backup and the close's save hold the same content.
    WritePage(restored, 0, archive);
    Text saved;
    ASSERT_TRUE(ReadTextFile(PageFilePath(0, folder.path()), saved));
    EXPECT_TRUE(archive.text() == saved);
}

TEST(OrganizerFrame, TheSessionsEndWaitsForTheDayBackupAndSavesItsName) {
    // Windows may end the process once these are answered.
    for (const UINT message : {UINT(WM_QUERYENDSESSION), UINT(WM_ENDSESSION)}) {
        SCOPED_TRACE(message == WM_QUERYENDSESSION ? "query" : "end");
        test::TempFolder folder;
        WriteDefaultConfig(folder);
        ScriptedOrganizer organizer(folder.path());
        test::HeldWriter held;
        organizer.dailyBackup().SetWriter(held.writer());
        std::atomic<bool> ending{false};
        std::thread releaser = held.ReleaseWhen(ending);
        Text recorded;
        bool written = false;
        organizer.script = [&](ScriptedOrganizer& o) {
            if (held.WaitEntered()) {
                // Must come before the Send: that call does not return until the backup is
                // finished, and this flag is what lets the writer go on. The name is then read
                // inside the script, because the close afterwards would record it too.
                ending = true;
                o.Send(message, message == WM_ENDSESSION ? TRUE : 0, 0);
                recorded = ConfigValue(folder, u"autoBackup");
                written = FileExists(BackupFolderPath(folder.path()) + BackupFileName(true));
            }
            // Also set when the writer was never reached, so that the releasing thread ends and
            // the join below returns.
            ending = true;
        };
        organizer.RunModal(nullptr);
        releaser.join();
        EXPECT_EQ(recorded, BackupFileName(true));
        EXPECT_TRUE(written);
    }
}

TEST(OrganizerFrame, ADayBackupOutlivingItsWindowIsWrittenAndNotNamed) {
    // Should the window go without the close's wait, the worker's news finds no window and the
    // object's end still waits for the file.
    test::TempFolder folder;
    WriteLargeWorkspace(folder, 100);
    const Text path = BackupFolderPath(folder.path()) + BackupFileName(true);
    std::atomic<bool> windowGone{false};
    test::HeldWriter held;
    std::thread releaser = held.ReleaseWhen(windowGone);
    {
        ScriptedOrganizer organizer(folder.path());
        organizer.dailyBackup().SetWriter(held.writer());
        // Ends the modal loop directly, past the close handling that would wait for the backup.
        organizer.script = [&](ScriptedOrganizer& o) { o.EndModal(IDCANCEL); };
        organizer.RunModal(nullptr);
        EXPECT_EQ(organizer.hwnd(), nullptr);
        EXPECT_TRUE(organizer.dailyBackup().Pending());
        // Set while the organizer still exists. Its destructor at the end of this block waits for
        // the writer, so setting the flag after the block would never be reached.
        windowGone = true;
    }
    releaser.join();
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(ConfigText(folder).find(BackupFileName(true)), Text::npos);
}

TEST(OrganizerFrame, TaskbarModeSwitchesTheButtonAndKeepsTheWindowShown) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    ScriptedOrganizer organizer(folder.path());
    struct Seen {
        bool appWindow, visible;
        int setting;
    };
    std::vector<Seen> seen;
    organizer.script = [&](ScriptedOrganizer& o) {
        // The sequence crosses each change: 2 takes the button away, 3 brings it back, 2 removes
        // it again and 1 restores it. The unknown 7 follows 1, so the button must still be there.
        // Visibility is noted each time, since switching this style usually involves hiding the
        // window for a moment.
        for (int mode : {2, 3, 2, 1, 7}) {
            o.SetTaskbarMode(mode);
            seen.push_back({(GetWindowLongW(o.hwnd(), GWL_EXSTYLE) & WS_EX_APPWINDOW) != 0,
                            IsWindowVisible(o.hwnd()) != 0, App().settings().taskbarShow});
        }
        o.SetTaskbarMode(1);
    };
    organizer.RunModal(nullptr);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_FALSE(seen[0].appWindow);
    EXPECT_TRUE(seen[1].appWindow);
    EXPECT_FALSE(seen[2].appWindow);
    EXPECT_TRUE(seen[3].appWindow);
    EXPECT_TRUE(seen[4].appWindow) << "an unknown mode changes nothing on screen";
    EXPECT_EQ(seen[4].setting, 7) << "but is kept";
    for (const Seen& s : seen) EXPECT_TRUE(s.visible);
}

TEST(OrganizerFrame, TakesTheFocusAndTheStatusText) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    ScriptedOrganizer organizer(folder.path());
    bool focused = false;
    Text shown;
    organizer.script = [&](ScriptedOrganizer& o) {
        // The dialog manager may hand the focus on to a child: it is inside the main window either way.
        focused = test::PumpUntil([&] {
            const HWND focus = GetFocus();
            return GetActiveWindow() == o.hwnd() && focus && (focus == o.hwnd() || IsChild(o.hwnd(), focus));
        });
        if (!focused)
            ADD_FAILURE() << "focus " << GetFocus() << " active " << GetActiveWindow() << " main "
                          << o.hwnd();
        o.SetStatusText(u"Hint");
        shown = o.GetStatusBar().text();
    };
    organizer.RunModal(nullptr);
    EXPECT_TRUE(focused);
    EXPECT_EQ(shown, u"Hint");
}

TEST(OrganizerFrame, AnUnwritableDataFolderIsReportedOnce) {
    test::TempFolder parent;
    const Text missing = parent.path() + u"missing\\";
    int boxes = 0;
    Text message, last;
    // The boxes are modal and would hold up both the start and the close, so the timer answers
    // them. The first text goes to `message` and a later one to `last`; the count of 2 shows one
    // box at the start and one on the way out.
    test::ThreadTimer dismiss(20, [&] {
        const HWND box = test::FindThreadWindow(L"Error");
        if (!box) return false;
        ++boxes;
        (message.empty() ? message : last) = test::StaticTexts(box);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return false;
    });
    ScriptedOrganizer organizer(missing);
    bool up = false;
    organizer.script = [&](ScriptedOrganizer& o) { up = IsWindowVisible(o.hwnd()); };
    organizer.RunModal(nullptr);
    EXPECT_TRUE(up);
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(message, u"Cannot write to folder [" + missing + u"]");
    EXPECT_EQ(last, u"Some pages cannot be saved") << "once, on the way out";
    // The program reports the missing folder and still comes up, but must not create the folder on
    // its own.
    EXPECT_FALSE(FolderExists(missing));
}

}  // namespace
}  // namespace lc
