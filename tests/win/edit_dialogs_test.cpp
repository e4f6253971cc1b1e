// The property dialogs under real input: their titles by mode, the order of their checks and where
// the focus goes after a failed one, the browse button's name derivation, the colour offered to a
// new panel, and what the openers do with the values on a tree.
#include <gtest/gtest.h>

#include <memory>

#include "dialogs/edit_file_link.h"
#include "dialogs/edit_page.h"
#include "dialogs/edit_web_link.h"
#include "dialogs/edit_window.h"
#include "kit_host.h"
#include "model/item.h"
#include "model/tree_model.h"
#include "resources/dialogs_ids.h"
#include "resources/uikit_ids.h"
#include "tests/win/dialog_script.h"

namespace lc {
namespace {

using test::ClickControl;
using test::ErrorBox;
using test::Script;
using test::TextOf;
using test::TypeInto;

// The control is looked up at the moment of the call, so steps can name it by id long before the
// dialog exists.
HWND Item(HWND dialog, int id) {
    return GetDlgItem(dialog, id);
}

// Waits for the dialog to be up; keeps its window.
Script::Step Opened(const Dialog& dialog, HWND& window) {
    // A step that returns false has not done its work yet and is tried again. Both captures are
    // references, so the dialog and the handle variable must outlive the script. The handle stored
    // here is what the later steps work on.
    return [&dialog, &window] {
        window = dialog.hwnd();
        return window && IsWindowVisible(window) && IsWindowEnabled(window);
    };
}

// Presses "Ok" of the error box once it is up, keeping its text.
Script::Step AnswerError(Text& text) {
    // The text is read before the click because the click closes the box and its controls go with
    // it. Returning false while there is no box makes the script wait for the check that raises
    // it.
    return [&text] {
        const HWND box = ErrorBox();
        if (!box) return false;
        text = test::StaticTexts(box);
        ClickControl(box, IDC_MB_BUTTON1);
        return true;
    };
}

// Once the box is gone and the dialog usable again, keeps the id of the control with the focus.
Script::Step FocusAfterError(const HWND& dialog, int& focus) {
    // The handle is taken by reference because it is still null when the list of steps is built,
    // and Opened fills it in later. A copy would stay null for the whole run. Type and OkWhen take
    // it by reference for the same reason.
    return [&dialog, &focus] {
        // The focus means something only when the box is gone, the dialog accepts input again and
        // it is the active window. Read earlier, it could still belong to the box or to nothing.
        if (ErrorBox() || !IsWindowEnabled(dialog) || GetActiveWindow() != dialog) return false;
        const HWND f = GetFocus();
        // -1 stands for a focus that is nowhere or not on a direct child of the dialog. It differs
        // from the 0 the tests start with, so a failure shows whether this step ran.
        focus = f && GetParent(f) == dialog ? GetDlgCtrlID(f) : -1;
        return true;
    };
}

// Reports success right after typing, without checking that the edit took the text, which is why
// the tests follow it with OkWhen. The text is kept as a bare pointer, so it must outlive the
// script, as a string literal does.
Script::Step Type(const HWND& dialog, int id, const char16_t* text) {
    return [&dialog, id, text] {
        TypeInto(Item(dialog, id), text);
        return true;
    };
}

// Presses "Ok" once the edit shows the text.
Script::Step OkWhen(const HWND& dialog, int id, const char16_t* text) {
    // Pressing "Ok" before the typed text has arrived would run the dialog's checks on the old
    // value and raise a different error, so the step waits for an exact match.
    return [&dialog, id, text] {
        if (TextOf(Item(dialog, id)) != text) return false;
        ClickControl(dialog, IDOK);
        return true;
    };
}

// The dialogs are owned by the one host window shared through test::Host(), so the steps can tell
// a dialog from its owner by comparing handles.
class EditDialogs : public ::testing::Test {
protected:
    HWND owner = test::Host().hwnd();
};

// Walks one dialog through two failed checks and a success: "Ok" with both fields empty complains
// about the name, "Ok" with just a name complains about the target, and "Ok" with both closes it.
// The dialog stays open with its contents after each error, so the steps carry on in the same
// window.
TEST_F(EditDialogs, FileShortcutChecksNameFirstThenTargetAndFocusesTheFailedEdit) {
    CDlgEditFileLink dialog;
    HWND d = nullptr;
    int focus1 = 0, focus2 = 0;
    Text first, second, title;
    // The script has to exist before RunModal, which does not return until the dialog closes; the
    // steps act while it is running.
    Script script({Opened(dialog, d),
                   [&] {
                       title = TextOf(d);
                       ClickControl(d, IDOK);  // both fields empty
                       return true;
                   },
                   AnswerError(first), FocusAfterError(d, focus1), Type(d, IDC_ED_NAME, u"Docs"),
                   OkWhen(d, IDC_ED_NAME, u"Docs"), AnswerError(second), FocusAfterError(d, focus2),
                   Type(d, IDC_ED_TARGET, u" "),  // a blank passes: nothing is trimmed
                   OkWhen(d, IDC_ED_TARGET, u" ")});
    // An ASSERT, since after a run that did not end in "Ok" the texts and focus ids below may
    // never have been filled in. The step reached tells where the script stopped.
    ASSERT_EQ(dialog.RunModal(owner), IDOK) << "step " << script.reached();
    EXPECT_EQ(title, u"Add file shortcut");
    EXPECT_EQ(first, u"Enter a name");
    EXPECT_EQ(focus1, IDC_ED_NAME);
    EXPECT_EQ(second, u"Enter a target");
    EXPECT_EQ(focus2, IDC_ED_TARGET);
    EXPECT_EQ(dialog.name, u"Docs");
    EXPECT_EQ(dialog.target, u" ");
}

// The same walk as for the file shortcut, with the address as the second field checked. The
// address differs from the file dialog's target in its control id and its message, so both are
// pinned here.
TEST_F(EditDialogs, InternetShortcutChecksNameThenAddress) {
    CDlgEditWebLink dialog;
    HWND d = nullptr;
    int focus1 = 0, focus2 = 0;
    Text first, second;
    Script script({Opened(dialog, d),
                   [&] {
                       test::SaveShot(d, "web_link");
                       ClickControl(d, IDOK);
                       return true;
                   },
                   AnswerError(first), FocusAfterError(d, focus1), Type(d, IDC_ED_NAME, u"Site"),
                   OkWhen(d, IDC_ED_NAME, u"Site"), AnswerError(second), FocusAfterError(d, focus2),
                   Type(d, IDC_ED_URL, u"https://site.example/"),
                   OkWhen(d, IDC_ED_URL, u"https://site.example/")});
    ASSERT_EQ(dialog.RunModal(owner), IDOK) << "step " << script.reached();
    EXPECT_EQ(first, u"Enter a name");
    EXPECT_EQ(focus1, IDC_ED_NAME);
    EXPECT_EQ(second, u"Enter an URL");
    EXPECT_EQ(focus2, IDC_ED_URL);
    EXPECT_EQ(dialog.url, u"https://site.example/");
}

// Runs seven opener and mode pairs over one shared set of values. The runs are cancelled after the
// name was edited, so a dialog that wrote its fields back on cancel would leave "changed" in the
// name, and the next case would show that instead of "Main".
TEST_F(EditDialogs, TitlesByModeAndCancelChangesNothing) {
    struct Case {
        // Holds the opener call unevaluated, so that the loop can build the script first and start
        // the modal dialog afterwards.
        std::function<bool()> run;
        const char16_t* title;
    };
    Text name = u"Main", url = u"u", target = u"t";
    Colour colour = 0x123456;
    const Case cases[] = {
        {[&] { return RunWebLinkDialog(owner, kEditModeModify, name, url); }, u"Modify internet shortcut"},
        {[&] { return RunFileLinkDialog(owner, kEditModeAdd, true, name, target); }, u"Add folder shortcut"},
        {[&] { return RunFileLinkDialog(owner, kEditModeModify, false, name, target); }, u"Modify shortcut"},
        {[&] { return RunPageDialog(owner, kEditModeAdd, name, colour); }, u"Add page"},
        {[&] { return RunPageDialog(owner, kEditModeModify, name, colour); }, u"Edit page properties"},
        {[&] { return RunWindowDialog(owner, kEditModeAdd, name, colour); }, u"Add Window"},
        {[&] { return RunWindowDialog(owner, kEditModeModify, name, colour); }, u"Edit Window Properties"},
    };
    for (const Case& c : cases) {
        Text title, shownName;
        // The openers create their dialog themselves and give the test no object to ask, so the
        // window is found as the active one that is visible and not the owner.
        Script script({[&] {
                           const HWND d = GetActiveWindow();
                           if (!d || d == owner || !IsWindowVisible(d)) return false;
                           title = TextOf(d);
                           shownName = TextOf(Item(d, IDC_ED_NAME));
                           TypeInto(Item(d, IDC_ED_NAME), u"changed");
                           return true;
                       },
                       [&] {
                           const HWND d = GetActiveWindow();
                           // Cancelling before the edit shows "changed" would prove nothing, as
                           // there would be no altered value to throw away.
                           if (TextOf(Item(d, IDC_ED_NAME)) != u"changed") return false;
                           ClickControl(d, IDCANCEL);
                           return true;
                       }});
        EXPECT_FALSE(c.run()) << "step " << script.reached();
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(shownName, u"Main");
    }
    // The case lambdas capture these variables by reference, so one check after the loop covers
    // what all seven runs did to them.
    EXPECT_EQ(name, u"Main");
    EXPECT_EQ(url, u"u");
    EXPECT_EQ(target, u"t");
    EXPECT_EQ(colour, 0x123456u);
}

// Both dialogs share the name check and differ in the colour they start from, so one script serves
// them, first for the page and then for the panel. The swatch is sampled before the first "Ok",
// which fails on the empty name, and the colour given back at the end must equal the one that was
// shown.
TEST_F(EditDialogs, PageAndPanelNeedANameAndGiveBackTheColour) {
    for (bool page : {true, false}) {
        Text name, message;
        // A page starts from the fixed default, while a panel's colour is derived from its page's.
        // The expected result is 40 less in each channel, stopping at 0: 30 gives 0, 100 gives 60
        // and 200 gives 160.
        Colour colour = page ? kDefaultSwatchColour : OfferedPanelColour(RGB(30, 100, 200));
        COLORREF swatchPixel = 0;
        int focus = 0;
        HWND d = nullptr;
        Script script({[&] {
                           d = GetActiveWindow();
                           return d && d != owner && IsWindowVisible(d);
                       },
                       [&] {
                           // What the swatch paints, from the dialog's own swatch object.
                           auto* dialog = static_cast<CXEditNameColourDlg*>(Window::FromHandle(d));
                           // The canvas starts in a colour that matches neither expected swatch,
                           // so a swatch that paints nothing at the sampled point fails the test
                           // instead of passing by chance.
                           test::Canvas canvas(80, 30, RGB(1, 2, 3));
                           dialog->swatch().Paint(canvas.dc());
                           swatchPixel = canvas.At(20, 10);
                           test::SaveShot(d, page ? "page" : "window");
                           ClickControl(d, IDOK);
                           return true;
                       },
                       AnswerError(message), FocusAfterError(d, focus), Type(d, IDC_ED_NAME, u"Links"),
                       OkWhen(d, IDC_ED_NAME, u"Links")});
        const bool ok = page ? RunPageDialog(owner, kEditModeAdd, name, colour)
                             : RunWindowDialog(owner, kEditModeAdd, name, colour);
        ASSERT_TRUE(ok) << "step " << script.reached();
        EXPECT_EQ(message, u"Enter a name");
        EXPECT_EQ(focus, IDC_ED_NAME);
        EXPECT_EQ(name, u"Links");
        if (page) {
            // The shown colour is pinned as a literal and the returned one by its constant, so
            // changing the constant's value alone makes this line fail.
            EXPECT_EQ(swatchPixel, RGB(223, 231, 249));
            EXPECT_EQ(colour, kDefaultSwatchColour);
        } else {
            // A page of red 30, green 100, blue 200 offers its panel red 0, green 60, blue 160.
            EXPECT_EQ(swatchPixel, RGB(0, 60, 160));
            EXPECT_EQ(colour, RGB(0, 60, 160));
        }
    }
}

// The platform pickers replaced by ones that answer as the platform would.
class Pickers {
public:
    // Swaps the functions held by the global FilePickers() for ones that hand out queued answers
    // from the front. They capture this, so the object must outlive any browse; the tests declare
    // it ahead of the dialogs, which are therefore destroyed first.
    Pickers() {
        FilePickers().pickFolder = [this](HWND, const Text& title, Text& folder) {
            folderTitle = title;
            // A used-up queue answers like a user who cancels: it returns false and leaves the
            // output untouched. The tests get a cancelled browse by queuing one answer fewer than
            // they have clicks.
            if (folders.empty()) return false;
            folder = folders.front();
            folders.erase(folders.begin());
            return true;
        };
        FilePickers().pickFiles = [this](HWND, std::u16string& buffer) {
            if (files.empty()) return false;
            buffer = files.front();
            files.erase(files.begin());
            return true;
        };
    }
    // Puts a default-constructed set back, because the replaced functions would otherwise point at
    // a destroyed object for the tests that follow.
    ~Pickers() { FilePickers() = CXFilePickers{}; }
    std::vector<Text> folders;
    std::vector<std::u16string> files;
    Text folderTitle;
};

// Browses three times in one dialog. The first fills the empty target and name, the second comes
// after the user typed a name and may replace just the target, and the third is cancelled because
// the two queued folders are used up.
TEST_F(EditDialogs, BrowsingFillsTheTargetAndAnEmptyNameOnly) {
    Pickers pickers;
    pickers.folders = {u"D:\\Music", u"E:\\Films"};
    CDlgEditFileLink dialog;
    dialog.folder = true;
    HWND d = nullptr;
    Text target1, name1, target2, name2;
    Script script({Opened(dialog, d),
                   [&] {
                       ClickControl(d, IDC_ED_BROWSE);
                       return true;
                   },
                   [&] {
                       target1 = TextOf(Item(d, IDC_ED_TARGET));
                       // The target starts empty, so any text in it means the first browse has
                       // finished. The name is then read in the same step, before "Mine" is typed
                       // over it.
                       if (target1.empty()) return false;
                       name1 = TextOf(Item(d, IDC_ED_NAME));
                       TypeInto(Item(d, IDC_ED_NAME), u"Mine");
                       return true;
                   },
                   [&] {
                       if (TextOf(Item(d, IDC_ED_NAME)) != u"Mine") return false;
                       ClickControl(d, IDC_ED_BROWSE);
                       return true;
                   },
                   [&] {
                       target2 = TextOf(Item(d, IDC_ED_TARGET));
                       // The target already holds a value here, so the sign that the second browse
                       // is done is that the text differs from the first result.
                       if (target2 == target1) return false;
                       name2 = TextOf(Item(d, IDC_ED_NAME));
                       ClickControl(d, IDC_ED_BROWSE);  // cancelled: nothing changes
                       return true;
                   },
                   [&] {
                       if (TextOf(Item(d, IDC_ED_TARGET)) != target2) return false;
                       ClickControl(d, IDOK);
                       return true;
                   }});
    ASSERT_EQ(dialog.RunModal(owner), IDOK) << "step " << script.reached();
    EXPECT_EQ(pickers.folderTitle, u"Select");
    // The picker gave the folder without a trailing backslash and the dialog adds one. The name is
    // the last part of the path without it: "D:\Music" gives the target "D:\Music\" and the name
    // "Music".
    EXPECT_EQ(target1, u"D:\\Music\\");
    EXPECT_EQ(name1, u"Music");
    EXPECT_EQ(target2, u"E:\\Films\\");
    EXPECT_EQ(name2, u"Mine");
    EXPECT_EQ(dialog.target, u"E:\\Films\\");
    EXPECT_EQ(dialog.name, u"Mine");
}

// Runs a fresh dialog for each of two picker answers: several files chosen together, then a single
// file. The first answer has to be joined from its folder and first file name, while the second is
// already a full path.
TEST_F(EditDialogs, BrowsingForFilesTakesTheFirstAndCutsTheLastExtension) {
    Pickers pickers;
    // With several files chosen, the buffer holds the folder and then the bare file names,
    // separated by nulls, with an extra null at the end. A single choice is one full path.
    const char16_t three[] = u"C:\\a\0archive.tar.gz\0b.txt\0c.txt\0";
    const char16_t one[] = u"C:\\a\\README\0";
    // The lengths are passed explicitly, in units of two bytes, to keep the embedded nulls. Built
    // from the pointer alone, the first string would end after "C:\a" and lose the file names.
    pickers.files = {std::u16string(three, sizeof(three) / 2), std::u16string(one, sizeof(one) / 2)};
    struct Result {
        Text target, name;
    };
    std::vector<Result> results;
    for (int i = 0; i < 2; ++i) {
        CDlgEditFileLink dialog;
        HWND d = nullptr;
        Result r;
        Script script({Opened(dialog, d),
                       [&] {
                           ClickControl(d, IDC_ED_BROWSE);
                           return true;
                       },
                       [&] {
                           r.target = TextOf(Item(d, IDC_ED_TARGET));
                           if (r.target.empty()) return false;
                           r.name = TextOf(Item(d, IDC_ED_NAME));
                           test::SaveShot(d, "file_link");
                           ClickControl(d, IDCANCEL);
                           return true;
                       }});
        EXPECT_EQ(dialog.RunModal(owner), IDCANCEL) << "step " << script.reached();
        results.push_back(r);
    }
    EXPECT_EQ(results[0].target, u"C:\\a\\archive.tar.gz");
    // The cut is made at the last dot, so "archive.tar.gz" keeps its ".tar". "README" has no dot
    // and stays whole.
    EXPECT_EQ(results[0].name, u"archive.tar");
    EXPECT_EQ(results[1].target, u"C:\\a\\README");
    EXPECT_EQ(results[1].name, u"README");
}

// Carries the owner into the enumeration callback and the match back out, since the callback gets
// a single LPARAM.
struct OwnedArgs {
    HWND owner, found;
};
// Returning FALSE stops the enumeration, so the first match is kept. Hidden windows are passed
// over, as a dialog that is not yet shown is not ready for the script.
BOOL CALLBACK MatchOwned(HWND w, LPARAM lp) {
    auto* a = reinterpret_cast<OwnedArgs*>(lp);
    if (IsWindowVisible(w) && GetWindow(w, GW_OWNER) == a->owner) {
        a->found = w;
        return FALSE;
    }
    return TRUE;
}
// A visible window of this thread owned by `owner`, or null.
HWND OwnedPopup(HWND owner) {
    OwnedArgs args{owner, nullptr};
    // The enumeration finishes before the call returns, so handing it the address of a local is
    // fine. It covers this thread's windows alone; a popup created on another thread would not be
    // found.
    EnumThreadWindows(GetCurrentThreadId(), &MatchOwned, reinterpret_cast<LPARAM>(&args));
    return args.found;
}

// Uses the real pickers, without the Pickers replacement, and finds them by their owner being the
// dialog, so a picker opened with another owner leaves the script waiting. The file picker is
// answered with "Ok" and the folder picker is cancelled, all within one run of the dialog.
TEST_F(EditDialogs, ThePlatformsPickersAreOwnedByTheDialogAndKeepTheWorkingFolder) {
    test::TempFolder folder;
    // The two dots in the name show that the real picker's result goes through the same cut at the
    // last dot: "chosen.final.txt" gives "chosen.final".
    const Text file = folder.File("chosen.final.txt");
    ASSERT_TRUE(test::WriteBytes(file, "x"));
    // A platform file dialog can change the current folder of the whole process, which would alter
    // how relative paths resolve elsewhere, so the folder is compared before and after.
    wchar_t before[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, before);

    CDlgEditFileLink dialog;
    HWND d = nullptr, picker = nullptr, folderPicker = nullptr;
    Text target, name, targetAfterCancel;
    bool folderMode = false;
    Script script({Opened(dialog, d),
                   [&] {
                       ClickControl(d, IDC_ED_BROWSE);
                       return true;
                   },
                   [&] {
                       // The file-open dialog: its file name box takes the full path.
                       picker = OwnedPopup(d);
                       if (!picker) return false;
                       const HWND box =
                           GetDlgItem(picker, 0x480) ? GetDlgItem(picker, 0x480) : GetDlgItem(picker, 0x47c);
                       // The picker may be visible before its controls exist. Neither id being
                       // found counts as not ready, and the step is tried again.
                       if (!box) return false;
                       SetWindowTextW(box, W(file));
                       // Posted rather than sent, so the step returns before the picker acts on
                       // the command and starts to close.
                       PostMessageW(picker, WM_COMMAND, IDOK, 0);
                       return true;
                   },
                   [&] {
                       target = TextOf(Item(d, IDC_ED_TARGET));
                       // Waits for the picker to be gone as well as for the target to be filled,
                       // or the next step's search could find the old picker instead of the new
                       // one.
                       if (target.empty() || OwnedPopup(d)) return false;
                       name = TextOf(Item(d, IDC_ED_NAME));
                       // The mode is switched while the dialog is open, so the next press of the
                       // browse button asks for a folder in the same window.
                       dialog.folder = folderMode = true;
                       ClickControl(d, IDC_ED_BROWSE);
                       return true;
                   },
                   [&] {
                       folderPicker = OwnedPopup(d);
                       if (!folderPicker) return false;
                       PostMessageW(folderPicker, WM_COMMAND, IDCANCEL, 0);
                       return true;
                   },
                   [&] {
                       if (OwnedPopup(d) || !IsWindowEnabled(d)) return false;
                       targetAfterCancel = TextOf(Item(d, IDC_ED_TARGET));
                       ClickControl(d, IDCANCEL);
                       return true;
                   }},
                  20000);
    EXPECT_EQ(dialog.RunModal(owner), IDCANCEL) << "step " << script.reached();
    EXPECT_TRUE(folderMode);
    EXPECT_TRUE(picker);
    EXPECT_TRUE(folderPicker);
    // Letter case is ignored because the picker may return a path spelled with other capitals than
    // the one typed, and Windows paths normally do not depend on case.
    EXPECT_EQ(LowerAZ(target), LowerAZ(file));
    EXPECT_EQ(name, u"chosen.final");
    EXPECT_EQ(targetAfterCancel, target) << "a cancelled browse changes nothing";
    wchar_t after[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, after);
    EXPECT_EQ(FromW(after), FromW(before));
}

// A tree as a panel holds one.
struct Tree {
    // Fixed sizes, 13 high and 6 per character, keep the layout independent of installed fonts:
    // "Music" is 30 wide on any machine. The metrics must stay declared before the model, which is
    // constructed from them.
    class Metrics : public CXTextMetrics {
    public:
        int FontHeight() const override { return 13; }
        int TextWidth(TextView text) const override { return int(text.size()) * 6; }
    } metrics;
    CXTreeModel model{metrics};
    Tree() { model.SetClientRect(Rect{0, 0, 300, 200}); }
    // A null parent means the root. The node is created first and the item bound to it afterwards,
    // and ownership of the item is given up in that call, so callers go on with the node pointer.
    CXTreeNode* Add(CXTreeNode* parent, const char16_t* text, std::unique_ptr<CXObject> item) {
        CXTreeNode* n = model.AppendNode(parent ? parent : model.Root(), text);
        model.BindItem(n, std::move(item));
        return n;
    }
};

// Fills the two edits of the active dialog and presses "Ok".
Script FillAndOk(HWND owner, int firstId, const char16_t* first, int secondId, const char16_t* second,
                 Text* shownFirst = nullptr, Text* shownSecond = nullptr) {
    // The handle lives in a shared_ptr because both steps run after this function has returned.
    // They capture by value, so each has its own pointer to the same handle; a reference to a
    // local would dangle.
    auto d = std::make_shared<HWND>();
    return Script({[=] {
                       *d = GetActiveWindow();
                       if (!*d || *d == owner || !IsWindowVisible(*d)) return false;
                       // The shown values are read before typing replaces them. Callers that pass
                       // no pointers skip this.
                       if (shownFirst) *shownFirst = TextOf(Item(*d, firstId));
                       if (shownSecond) *shownSecond = TextOf(Item(*d, secondId));
                       TypeInto(Item(*d, firstId), first);
                       TypeInto(Item(*d, secondId), second);
                       return true;
                   },
                   [=] {
                       // Both edits must show their new text before "Ok", otherwise the dialog
                       // could store one new value and one old one.
                       if (TextOf(Item(*d, firstId)) != first || TextOf(Item(*d, secondId)) != second)
                           return false;
                       ClickControl(*d, IDOK);
                       return true;
                   }});
}

// Adds a web link with no node under the menu and a folder link on a group, then cancels a third.
// The first lands last under the root, the second lands last inside the group and opens it, and
// the cancelled one returns null and adds no node.
TEST_F(EditDialogs, AddingShortcutsAppendsThemWhereTheMenuWasOpened) {
    Tree tree;
    tree.Add(nullptr, u"First", std::make_unique<CXObjGroup>());
    CXTreeNode* group = tree.Add(nullptr, u"Music", std::make_unique<CXObjGroup>());
    tree.Add(group, u"Old", std::make_unique<CXObjFile>(Text(u"C:\\old")));
    // The group has a child and is still collapsed, so finding it expanded later proves that the
    // add did it.
    ASSERT_FALSE(group->IsExpanded());

    CXTreeNode* web = nullptr;
    {
        // The inner block destroys this script before the next is created, so two scripts are not
        // alive together and competing for the active dialog.
        Script script = FillAndOk(owner, IDC_ED_NAME, u"Search", IDC_ED_URL, u"https://s.example/?q=$param$");
        web = AddWebLinkWithDialog(owner, tree.model, nullptr);  // on empty space
    }
    ASSERT_TRUE(web);
    EXPECT_EQ(web->parent, tree.model.Root());
    EXPECT_EQ(tree.model.Root()->lastChild, web);
    EXPECT_EQ(web->ItemTag(), TAG_WEB);
    // The flag comes from the "$param$" in the typed address; nothing in the test sets it
    // directly.
    EXPECT_TRUE(web->Has(NF_PARAM));

    CXTreeNode* folder = nullptr;
    {
        Script script = FillAndOk(owner, IDC_ED_TARGET, u"D:\\Music\\Live\\", IDC_ED_NAME, u"Live");
        folder = AddFileLinkWithDialog(owner, tree.model, group, true);
    }
    ASSERT_TRUE(folder);
    EXPECT_EQ(group->lastChild, folder);
    EXPECT_TRUE(group->IsExpanded());
    EXPECT_EQ(folder->ItemTag(), TAG_DIR);
    EXPECT_EQ(folder->Payload(), u"D:\\Music\\Live\\");

    {
        Script script({[&] {
            const HWND d = GetActiveWindow();
            if (!d || d == owner || !IsWindowVisible(d)) return false;
            ClickControl(d, IDCANCEL);
            return true;
        }});
        EXPECT_EQ(AddFileLinkWithDialog(owner, tree.model, nullptr, false), nullptr);
    }
    // First, Music, Old, Search and Live make five. The root is not counted, and the cancelled add
    // left nothing behind.
    EXPECT_EQ(tree.model.NodeCount(), 5u);
}

// Edits one web item twice and one file item once, checking both what the dialog shows at first
// and what the node holds afterwards. The second web edit starts from the result of the first, so
// the order of the blocks matters.
TEST_F(EditDialogs, EditPropertiesShowsAndStoresTheItemsValues) {
    Tree tree;
    CXTreeNode* web =
        tree.Add(nullptr, u"Dict", std::make_unique<CXObjWeb>(Text(u"https://d.example/$param$")));
    // The parameter shares the node's text with the name, separated by a tab, so the node holds
    // "Dict" and "red fox" together while the dialog must offer "Dict" alone.
    tree.model.SetNodeText(web, TK_PARAM, u"red fox");
    CXTreeNode* file = tree.Add(nullptr, u"Report", std::make_unique<CXObjFile>(Text(u"C:\\r.pdf")));
    CXTreeNode* note = tree.Add(nullptr, u"Note", std::make_unique<CXObjText>(0, Text(u"body")));
    CXTreeNode* group = tree.Add(nullptr, u"Group", std::make_unique<CXObjGroup>());

    Text shownName, shownUrl;
    {
        Script script = FillAndOk(owner, IDC_ED_NAME, u"Dictionary", IDC_ED_URL, u"https://e.example/$param$",
                                  &shownName, &shownUrl);
        EXPECT_TRUE(EditItemPropertiesWithDialog(owner, tree.model, web));
    }
    EXPECT_EQ(shownName, u"Dict");  // the name without its parameter
    EXPECT_EQ(shownUrl, u"https://d.example/$param$");
    EXPECT_EQ(web->text(), u"Dictionary\tred fox");  // the parameter is kept
    EXPECT_EQ(web->Payload(), u"https://e.example/$param$");

    Text shownTarget;
    {
        Script script =
            FillAndOk(owner, IDC_ED_TARGET, u"C:\\s.pdf", IDC_ED_NAME, u"Summary", &shownTarget, &shownName);
        EXPECT_TRUE(EditItemPropertiesWithDialog(owner, tree.model, file));
    }
    EXPECT_EQ(shownTarget, u"C:\\r.pdf");
    EXPECT_EQ(shownName, u"Report");
    EXPECT_EQ(file->text(), u"Summary");
    EXPECT_EQ(file->Payload(), u"C:\\s.pdf");

    // A web address that loses its placeholder loses the parameter column and its text.
    {
        // The parameter "red fox" is still on the node at this point. The new address has no
        // "$param$", so the flag goes and the text shrinks from "Dictionary", a tab and "red fox"
        // to plain "Plain".
        Script script = FillAndOk(owner, IDC_ED_NAME, u"Plain", IDC_ED_URL, u"https://p.example/");
        EXPECT_TRUE(EditItemPropertiesWithDialog(owner, tree.model, web));
    }
    EXPECT_EQ(web->text(), u"Plain");
    EXPECT_FALSE(web->Has(NF_PARAM));

    // Notes and groups open no dialog.
    EXPECT_FALSE(EditItemPropertiesWithDialog(owner, tree.model, note));
    // No script is alive here to answer a dialog, so one opened by mistake would leave the test
    // waiting in its modal loop.
    EXPECT_FALSE(EditItemPropertiesWithDialog(owner, tree.model, group));
    // A null node, as when nothing is selected, is accepted and gives false.
    EXPECT_FALSE(EditItemPropertiesWithDialog(owner, tree.model, nullptr));
}

}  // namespace
}  // namespace lc
