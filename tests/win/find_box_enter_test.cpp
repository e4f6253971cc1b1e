// The organizer's find: Enter in the toolbar's find box ("keyword search words" opens the internet
// shortcut that carries the keyword with the words as its parameter; any other text brings up the
// find dialog), and the find results following what a restore and its undo and redo make of the
// workspace.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "app/settings_host.h"
#include "model/backup.h"
#include "resources/dialogs_ids.h"
#include "tests/win/organizer_fixture.h"
#include "win/message_loop.h"
#include "win/wtext.h"

namespace lc {
namespace {

using test::ScriptedOrganizer;
using test::WriteDefaultConfig;

std::vector<Text>& Opened() {
    static std::vector<Text> opened;
    return opened;
}
void RecordOpen(const Text& target) {
    Opened().push_back(target);
}

// Types the text into the box and presses Enter there, through the program's own loop.
void EnterInFindBox(ScriptedOrganizer& o, const wchar_t* text) {
    const HWND box = o.GetPages().toolbar().findBox().hwnd();
    SetWindowTextW(box, text);
    SetFocus(box);
    MSG msg{box, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
    DispatchThreadMessage(msg);
}

TEST(FindBoxEnter, AKeywordOpensItsShortcutWithTheWordsAndOtherTextShowsTheFindDialog) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    ASSERT_TRUE(WriteTextFile(PageFilePath(0, folder.path()),
                              u"pag=Main\r\ncol=b0cbe0\r\nwnd=Links\r\npos=10,10,300,300\r\ncol=ffffff\r\n"
                              u"web=0,Plain\r\nhttp://plain.example/?q=$param$\r\n"
                              u"web=0,[g] Search\r\nhttp://search.example/?q=$param$&x=1\r\n"
                              u"web=0,[n] No placeholder\r\nhttp://n.example/\r\n"
                              u"web=0,Dict (d)\r\nhttp://dict.example/?w=$param$\r\n"));
    Opened().clear();
    ScriptedOrganizer organizer(folder.path());
    std::vector<bool> shown;
    organizer.script = [&](ScriptedOrganizer& o) {
        o.GetCommandUi().shellOpen = &RecordOpen;
        CDlgFind& find = o.GetFindDialog();
        for (const wchar_t* text : {L"G red fox & more", L"D cats", L"n words", L"zz top"}) {
            EnterInFindBox(o, text);
            // Typing shows the dialog already; Enter brings back one that was closed meanwhile.
            find.ShowFind(false);
            EnterInFindBox(o, text);
            shown.push_back(find.IsShown());
            find.ShowFind(false);
        }
    };
    organizer.RunModal(nullptr);
    const Text launched = u"http://search.example/?q=red%20fox%20%26%20more&x=1";
    // A keyword search named as the import names it ("Dict (d)") launches the same way.
    const Text dict = u"http://dict.example/?w=cats";
    EXPECT_EQ(Opened(), (std::vector<Text>{launched, launched, dict, dict}));
    // The keyword launch leaves the closed dialog closed; a shortcut without the placeholder
    // carries no keyword.
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, true}));
}

// A page of one panel with the shortcuts "x1" to "xN".
Text PageOfShortcuts(int count) {
    Text page = u"pag=Main\r\ncol=b0cbe0\r\nwnd=Links\r\npos=10,10,300,300\r\ncol=ffffff\r\n";
    for (int i = 1; i <= count; ++i)
        page += u"web=0,x" + FromInt(i) + u"\r\nhttp://x" + FromInt(i) + u".example/\r\n";
    return page;
}

TEST(FindResults, FollowARestoreAndItsUndoAndRedo) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    ASSERT_TRUE(WriteTextFile(PageFilePath(0, folder.path()), PageOfShortcuts(10)));
    // The backup holds the page with five of them.
    const Text smallPage = folder.path() + u"small.ini";
    ASSERT_TRUE(WriteTextFile(smallPage, PageOfShortcuts(5)));
    CXWorkspaceDoc small;
    ASSERT_TRUE(LoadPage(small, smallPage));
    std::string backup;
    ASSERT_TRUE(BuildBackup(small, nullptr, backup));

    Opened().clear();
    ScriptedOrganizer organizer(folder.path());
    std::vector<Text> lines;
    std::vector<size_t> opened;
    organizer.script = [&](ScriptedOrganizer& o) {
        o.GetCommandUi().shellOpen = &RecordOpen;
        CDlgFind& find = o.GetFindDialog();
        const HWND result = GetDlgItem(find.hwnd(), IDC_FD_RESULT);
        // What the list says once the change is through, and how many of its rows open.
        const auto after = [&](const char16_t* expected) {
            test::PumpUntil([&] { return GetWindowTextOf(result) == expected; }, 3000);
            lines.push_back(GetWindowTextOf(result));
            Opened().clear();
            for (int row = 0; row < find.list().RowCount(); ++row) {
                find.list().SelectOnly(row);
                find.OpenSelected();
            }
            opened.push_back(Opened().size());
        };
        find.SetSearchText(u"x", CDlgFind::kSourceToolbar);
        after(u"10 item(s) found");
        {
            // As the backup page restores.
            CXOrganizerSettingsHost host(o);
            const CXSettingsStep step(host);
            ASSERT_TRUE(RestoreBackupBytes(host.Pages(), backup));
            host.PagesChanged();
        }
        after(u"5 item(s) found");
        o.Send(WM_COMMAND, kCommandUndo);
        after(u"10 item(s) found");
        o.Send(WM_COMMAND, kCommandRedo);
        after(u"5 item(s) found");
    };
    organizer.RunModal(nullptr);
    EXPECT_EQ(lines, (std::vector<Text>{u"10 item(s) found", u"5 item(s) found", u"10 item(s) found",
                                        u"5 item(s) found"}));
    EXPECT_EQ(opened, (std::vector<size_t>{10, 5, 10, 5})) << "every row opens its item";
}

}  // namespace
}  // namespace lc
