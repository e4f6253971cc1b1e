#include "dialogs/help_dlg.h"

#include <gtest/gtest.h>

#include "app/pack.h"
#include "kit_host.h"
#include "support/win_test.h"
#include "util/file.h"
#include "win/message_loop.h"

namespace lc {
namespace {

constexpr int kPackHelp = 2;

bool Shows(CDlgHelp& help, const char16_t* text) {
    return test::PumpUntil([&] { return help.view().DocumentHtml().find(text) != Text::npos; });
}

TEST(HelpWindow, AManualMissingAtFirstShowsOnceItExistsAndIsThenKeptWhereTheUserLeftIt) {
    test::TempFolder folder;
    const Text manual = folder.File("help.mht");
    CDlgHelp help(manual);
    ASSERT_TRUE(help.Create(test::Host().hwnd()));
    help.Show();
    ASSERT_TRUE(Shows(help, u"Cannot open file"));
    EXPECT_TRUE(help.view().OpenFailed());
    help.Send(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindowVisible(help.hwnd()));

    // The installed manual appears; the next request shows it, in the same window.
    ASSERT_TRUE(WriteFileAtomic(manual, std::string(Entry(kPackHelp), EntrySize(kPackHelp))));
    help.Show();
    EXPECT_TRUE(IsWindowVisible(help.hwnd()));
    ASSERT_TRUE(Shows(help, u"Linkcellar User Manual"));
    EXPECT_FALSE(help.view().OpenFailed());
    EXPECT_EQ(help.view().DocumentHtml().find(u"Cannot open file"), Text::npos);

    // A manual that opened is not loaded again: the page stays scrolled where it was.
    help.view().ScrollTo(400);
    const int place = help.view().ScrollTop();
    ASSERT_GT(place, 0);
    help.Send(WM_COMMAND, IDOK, 0);
    help.Show();
    PumpWaitingMessages();
    EXPECT_EQ(help.view().ScrollTop(), place);
    help.Send(WM_COMMAND, IDOK, 0);
}

}  // namespace
}  // namespace lc
