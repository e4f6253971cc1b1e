// The setup wizard: its pages in turn, the options page's starting choices and folder text, a failed
// installation that leaves the user on the options page, and the ways it closes.
#include <gtest/gtest.h>

#include "app/pack.h"
#include "dialogs/edit_file_link.h"
#include "resources/setup_ids.h"
#include "setup/setup_dlg.h"
#include "tests/win/dialog_script.h"
#include "util/file.h"
#include "win/wtext.h"

namespace lc {
namespace {

using test::Script;

// Pairs the entry's address with its stated size, so the view does not depend on a terminating
// null. The wizards take it by address as their source of pack data, and entry 0 is the licence
// the first test compares with.
std::string_view PackEntry(int number) {
    return std::string_view(Entry(number), EntrySize(number));
}

HWND Wizard() {
    return test::FindThreadWindow(L"Setup");
}

HWND Control(HWND dialog, int id) {
    return GetDlgItem(dialog, id);
}

// IsWindowVisible also looks at the parent windows, so a control on a hidden page counts as hidden
// even if its own visible style is set. A null handle gives false.
bool Visible(HWND window) {
    return window && IsWindowVisible(window);
}

// RunModal blocks, so the script is set up before it and its steps run while the wizard is open. A
// step that returns false is tried again; true moves on to the next. The steps store what they see
// in locals, which are checked after the wizard has closed.
TEST(SetupWizard, LicenceThenOptionsThenAFailedInstallStaysOnTheOptions) {
    test::TempFolder folder;
    // A plain file takes the place of a parent folder, so creating a folder below it must fail on
    // whatever machine runs the test.
    const Text blocker = folder.File("blocker");
    ASSERT_TRUE(test::WriteBytes(blocker, "a file where the folder should be"));
    CDlgSetup setup(&PackEntry);
    Text licence, buttonAfter, folderText, installFolder, error;
    // These start at the opposite of what is expected, so a value that no step filled in fails its
    // check.
    bool optionsShownFirst = true, progressAfterFailure = true, viewFills = false;
    // -1 is neither BST_UNCHECKED (0) nor BST_CHECKED (1).
    int ie = -1, firefox = -1, desktop = -1, runAfter = -1;
    bool runAfterVisible = true;
    HWND optionsPage = nullptr;
    Script script({
        [&] {
            // A visible button is not enough: the next step reads the licence back, so the view
            // must have its document first.
            return Wizard() != nullptr && Visible(Control(Wizard(), IDOK)) &&
                   setup.licensePage().view().HasDocument();
        },
        [&] {
            // The handle and the visibility are taken before the click below, while the licence
            // page is still the current one.
            optionsPage = setup.optionsPage().hwnd();
            optionsShownFirst = Visible(optionsPage);
            CXWebBrowser& view = setup.licensePage().view();
            licence = view.DocumentHtml();
            // The view fills the page it sits on.
            RECT page = setup.licensePage().ClientRect(), shown{};
            // This rectangle is in screen coordinates and the page's is in client coordinates, so
            // widths and heights are compared, not positions.
            GetWindowRect(view.hwnd(), &shown);
            viewFills = Visible(view.hwnd()) && Width(shown) == Width(page) && Height(shown) == Height(page) &&
                        GetDlgCtrlID(view.hwnd()) == IDC_SETUP_LICENSE_VIEW;
            test::ClickControl(Wizard(), IDOK);
            return true;
        },
        [&] { return setup.currentPage() == CDlgSetup::kOptionsPage && Visible(optionsPage); },
        [&] {
            buttonAfter = GetWindowTextOf(Control(Wizard(), IDOK));
            // Both folder values are read before the base folder is replaced below, so they show
            // the wizard's own default.
            folderText = GetWindowTextOf(Control(optionsPage, IDC_SETUP_FOLDER_TEXT));
            installFolder = setup.optionsPage().InstallFolder();
            ie = int(SendMessageW(Control(optionsPage, IDC_SETUP_IMPORT_IE), BM_GETCHECK, 0, 0));
            firefox = int(SendMessageW(Control(optionsPage, IDC_SETUP_IMPORT_FIREFOX), BM_GETCHECK, 0, 0));
            desktop = int(SendMessageW(Control(optionsPage, IDC_SETUP_DESKTOP_ICON), BM_GETCHECK, 0, 0));
            runAfter = int(SendMessageW(Control(optionsPage, IDC_SETUP_RUN_AFTER), BM_GETCHECK, 0, 0));
            runAfterVisible = Visible(Control(optionsPage, IDC_SETUP_RUN_AFTER));
            // Somewhere the install folder cannot be made.
            setup.optionsPage().options().baseFolder = blocker + u"\\";
            test::ClickControl(Wizard(), IDOK);
            return true;
        },
        [&] {
            // The box appears some time after the click, so this step repeats until it is found.
            // Its text has to be read before the posted IDOK closes it.
            const HWND box = test::ErrorBox();
            if (!box) return false;
            error = test::StaticTexts(box);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return true;
        },
        [&] {
            // Waits for the box to go away, so the progress control is looked at after the failure
            // has been handled.
            if (test::ErrorBox()) return false;
            progressAfterFailure = Visible(Control(Wizard(), IDC_SETUP_PROGRESS));
            PostMessageW(Wizard(), WM_CLOSE, 0, 0);
            return true;
        },
    });
    EXPECT_EQ(setup.RunModal(nullptr), IDCANCEL);
    // Stops here if a step never finished, since the values below would then be mere starting
    // values.
    ASSERT_TRUE(script.done()) << "reached step " << script.reached();
    EXPECT_FALSE(optionsShownFirst);
    // The pack's whole licence document, as written into the view.
    EXPECT_EQ(licence, Widen(PackEntry(0)));
    EXPECT_TRUE(viewFills);
    EXPECT_EQ(buttonAfter, u"Install");
    EXPECT_EQ(installFolder, u"C:\\Program Files\\Linkcellar\\");
    EXPECT_EQ(folderText,
              u"Setup will install the application into the following folder:\n\n " + installFolder);
    // The expected tick depends on the machine: the box starts checked where a favorites folder
    // was found and unchecked where none was.
    const bool favoritesKnown = !setup.optionsPage().options().favoritesFolder.empty();
    EXPECT_EQ(ie, favoritesKnown ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_EQ(firefox, BST_UNCHECKED) << "no Firefox profile in the test prefix";
    EXPECT_EQ(desktop, BST_CHECKED);
    EXPECT_EQ(runAfter, BST_UNCHECKED);
    EXPECT_FALSE(runAfterVisible);
    // The base folder ends in a backslash and the product folder is added to it, so the message
    // names the full path below the blocking file.
    EXPECT_EQ(error, u"Cannot create folder [" + blocker + u"\\Linkcellar\\]");
    EXPECT_EQ(setup.currentPage(), CDlgSetup::kOptionsPage);
    EXPECT_FALSE(progressAfterFailure);
}

// Change is clicked twice: the first pick must be taken over with the product folder added, and
// the cancelled one must leave that result as it was.
TEST(SetupWizard, ChangeAppendsTheProductFolderToThePickedOne) {
    CDlgSetup setup(&PackEntry);
    // The picker answers in turn: a folder without its closing backslash, then a cancel.
    std::vector<std::pair<bool, Text>> answers = {{true, u"D:\\Apps"}, {false, u"E:\\Ignored"}};
    Text title;
    // The replacement picker holds references to this test's locals, so it has to be removed
    // before they go out of scope.
    FilePickers().pickFolder = [&](HWND, const Text& t, Text& folder) {
        title = t;
        // Copied, because the erase that follows destroys the front element. Two answers are
        // prepared, so the picker may be called twice at most.
        const auto answer = answers.front();
        answers.erase(answers.begin());
        // The folder is filled in even for the cancel, so a wizard that ignored the false result
        // would show E:\Ignored and fail.
        folder = answer.second;
        return answer.first;
    };
    std::vector<Text> shown;
    auto folderText = [&] {
        return GetWindowTextOf(Control(setup.optionsPage().hwnd(), IDC_SETUP_FOLDER_TEXT));
    };
    Script script({
        [&] { return Wizard() != nullptr && Visible(Control(Wizard(), IDOK)); },
        [&] {
            test::ClickControl(Wizard(), IDOK);
            return true;
        },
        [&] { return Visible(setup.optionsPage().hwnd()); },
        [&] {
            test::ClickControl(setup.optionsPage().hwnd(), IDC_SETUP_CHANGE);
            return true;
        },
        [&] {
            // One answer left means the first pick has been used up; the text is read then, before
            // the second click.
            if (answers.size() != 1) return false;
            shown.push_back(folderText());
            test::ClickControl(setup.optionsPage().hwnd(), IDC_SETUP_CHANGE);
            return true;
        },
        [&] {
            if (!answers.empty()) return false;
            shown.push_back(folderText());
            PostMessageW(Wizard(), WM_CLOSE, 0, 0);
            return true;
        },
    });
    EXPECT_EQ(setup.RunModal(nullptr), IDCANCEL);
    // Done before the assertion below, which can leave the test early.
    FilePickers().pickFolder = nullptr;
    ASSERT_TRUE(script.done()) << "reached step " << script.reached();
    EXPECT_EQ(title, u"Select destination folder");
    const Text expected =
        u"Setup will install the application into the following folder:\n\n D:\\Apps\\Linkcellar\\";
    EXPECT_EQ(shown, (std::vector<Text>{expected, expected}));
    EXPECT_EQ(setup.optionsPage().InstallFolder(), u"D:\\Apps\\Linkcellar\\");
}

TEST(SetupWizard, EscapeAndCancelCloseItWithoutInstalling) {
    for (const bool escape : {true, false}) {
        CDlgSetup setup(&PackEntry);
        Text base;
        Script script({
            [&] { return Wizard() != nullptr && Visible(Control(Wizard(), IDCANCEL)); },
            [&] {
                // Taken while the wizard is open, to prove that a base folder was set and the
                // final folder check looks at a real path.
                base = setup.optionsPage().options().baseFolder;
                if (escape) {
                    SetForegroundWindow(Wizard());
                    // Posted to the focused control so that the key passes through the message
                    // loop, where dialog keyboard handling takes place; a sent message would
                    // bypass it. GetFocus sees this thread's windows alone, hence the wizard is
                    // brought to the front first.
                    PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
                } else {
                    test::ClickControl(Wizard(), IDCANCEL);
                }
                return true;
            },
        });
        EXPECT_EQ(setup.RunModal(nullptr), IDCANCEL) << (escape ? "Escape" : "Cancel");
        EXPECT_TRUE(script.done());
        EXPECT_FALSE(base.empty());
        // This also requires that the default install folder is not already there when the test
        // starts.
        EXPECT_FALSE(FolderExists(setup.optionsPage().InstallFolder()));
    }
}

}  // namespace
}  // namespace lc
