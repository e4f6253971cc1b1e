// Enter in the toolbar's find box: "keyword search words" opens the internet shortcut that carries
// the keyword with the words as its parameter; any other text brings up the find dialog.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "tests/win/organizer_fixture.h"
#include "win/message_loop.h"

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
                              u"web=0,[n] No placeholder\r\nhttp://n.example/\r\n"));
    Opened().clear();
    ScriptedOrganizer organizer(folder.path());
    std::vector<bool> shown;
    organizer.script = [&](ScriptedOrganizer& o) {
        o.GetCommandUi().shellOpen = &RecordOpen;
        CDlgFind& find = o.GetFindDialog();
        for (const wchar_t* text : {L"G red fox & more", L"n words", L"zz top"}) {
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
    EXPECT_EQ(Opened(), (std::vector<Text>{launched, launched}));
    // The keyword launch leaves the closed dialog closed; a shortcut without the placeholder
    // carries no keyword.
    EXPECT_EQ(shown, (std::vector<bool>{false, true, true}));
}

}  // namespace
}  // namespace lc
