// The dialogs by keyboard: every labelled control has a mnemonic of its own within its dialog, a
// label names the control that follows it in the tab order, and Alt with the letter goes there in
// the program's own modal loop.
#include <gtest/gtest.h>

#include <cwctype>
#include <map>
#include <string>

#include "dialogs/edit_web_link.h"
#include "kit_host.h"
#include "resources/dialogs_ids.h"
#include "resources/setup_ids.h"
#include "tests/win/dialog_script.h"
#include "win/wtext.h"

namespace lc {
namespace {

// Returning FALSE for every message leaves all handling to the system's dialog procedure, so the
// controls keep the texts of their templates and no program code fills them in.
INT_PTR CALLBACK Inert(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

std::wstring ClassOf(HWND h) {
    wchar_t name[64] = {};
    GetClassNameW(h, name, 64);
    return name;
}

std::wstring TextOfWindow(HWND h) {
    wchar_t text[256] = {};
    GetWindowTextW(h, text, 256);
    return text;
}

// The letter after a single '&', or 0.
wchar_t Mnemonic(const std::wstring& text) {
    // The bound leaves out a final '&', which has no letter after it. In "Save && &Close" the
    // doubled '&' is skipped as a literal one, and the result is 'C'.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&') continue;
        if (text[i + 1] == L'&') {
            ++i;
            continue;
        }
        // Upper case makes "&name" and "&New" clash as the same key, since Alt with a letter takes
        // no account of case.
        return wchar_t(std::towupper(text[i + 1]));
    }
    return 0;
}

bool IsInput(HWND h) {
    const std::wstring c = ClassOf(h);
    return lstrcmpiW(c.c_str(), L"Edit") == 0 || lstrcmpiW(c.c_str(), L"ComboBox") == 0 ||
           lstrcmpiW(c.c_str(), L"SysListView32") == 0;
}

TEST(DialogKeys, EveryLabelledControlHasAMnemonicOfItsOwn) {
    // Text the dialog sets while it runs is its own: the find dialog's link check button.
    const struct {
        int id;
        const char* name;
    } templates[] = {
        {IDD_EDIT_FILE_LINK, "file shortcut"}, {IDD_EDIT_WEB_LINK, "internet shortcut"},
        {IDD_EDIT_PAGE, "page"},               {IDD_EDIT_WINDOW, "window"},
        {IDD_COLOR_PICK, "colour"},            {IDD_FIND, "find"},
        {IDD_SETTINGS_GENERAL, "general"},     {IDD_SETTINGS_IMPORT, "import"},
        {IDD_SETTINGS_EXPORT, "export"},       {IDD_SETTINGS_BACKUP, "backup"},
        {IDD_SETUP, "setup"},                  {IDD_SETUP_OPTIONS, "setup options"},
    };
    for (const auto& t : templates) {
        const HWND d = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(t.id), test::Host().hwnd(),
                                          Inert, 0);
        ASSERT_TRUE(d) << t.name;
        std::map<wchar_t, std::wstring> taken;
        // Siblings come in the order the template creates them, which is also the tab order, so
        // the next sibling of a label is the control its mnemonic leads to.
        for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            const std::wstring text = TextOfWindow(c);
            const int id = GetDlgCtrlID(c);
            const LONG style = GetWindowLongW(c, GWL_STYLE);
            bool labelled = false;
            if (lstrcmpiW(ClassOf(c).c_str(), L"Static") == 0) {
                const HWND next = GetWindow(c, GW_HWNDNEXT);
                // A static counts as a label only when an input follows it; other statics are
                // plain text. With SS_NOPREFIX an '&' is drawn as it stands and marks no letter.
                labelled = !text.empty() && !(style & SS_NOPREFIX) && next && IsInput(next);
            } else if (lstrcmpiW(ClassOf(c).c_str(), L"Button") == 0) {
                // The Button class also covers check boxes, radio buttons and group boxes, so
                // their texts need a letter too. OK and Cancel are left out, as Enter and Esc
                // reach them.
                labelled = !text.empty() && text != L"..." && id != IDOK && id != IDCANCEL && id != IDC_FD_CHECK;
            }
            if (!labelled) continue;
            const wchar_t key = Mnemonic(text);
            EXPECT_NE(key, 0) << t.name << ": " << Utf16ToUtf8(Text(reinterpret_cast<const char16_t*>(text.c_str())));
            // A missing letter is already reported; keeping 0 out of the map stops a second such
            // control from being reported as a duplicate as well.
            if (!key) continue;
            // emplace refuses a key that is already there, so the second control with a letter
            // fails. The map is made anew for each template, so two dialogs may use the same
            // letter.
            EXPECT_TRUE(taken.emplace(key, text).second)
                << t.name << ": Alt+" << char(key) << " twice";
        }
        DestroyWindow(d);
    }
}

TEST(DialogKeys, AltWithTheLetterGoesToTheLabelledControl) {
    CDlgEditWebLink dialog;
    HWND d = nullptr;
    int afterUrl = 0, afterName = 0;  // the focused control's id
    // Each try stores the id it saw, so if the focus never arrives, the checks at the end show
    // where it stayed.
    auto focusIs = [](int id, int* seen) {
        return [id, seen] {
            *seen = GetDlgCtrlID(GetFocus());
            return *seen == id;
        };
    };
    // The script has to exist before RunModal, which does not return until the dialog closes; its
    // timer then runs the steps inside that loop. The first step sets d, which the later ones use.
    test::Script script({[&] {
                             d = dialog.hwnd();
                             return d && IsWindowVisible(d) && GetActiveWindow() == d;
                         },
                         [&] {
                             // Bit 29 of lParam, 0x20000000, says that Alt is held down. The
                             // message is posted, not sent, so that it passes through the modal
                             // loop, where dialog keys are handled, instead of going straight to
                             // the window procedure.
                             PostMessageW(d, WM_SYSCHAR, 'u', 0x20000000);
                             return true;
                         },
                         focusIs(IDC_ED_URL, &afterUrl),
                         [&] {
                             PostMessageW(d, WM_SYSCHAR, 'n', 0x20000000);
                             return true;
                         },
                         focusIs(IDC_ED_NAME, &afterName),
                         [&] {
                             PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
                             return true;
                         }},
                        3000);
    dialog.RunModal(test::Host().hwnd());
    EXPECT_TRUE(script.done()) << "step " << script.reached();
    EXPECT_EQ(afterUrl, IDC_ED_URL);
    EXPECT_EQ(afterName, IDC_ED_NAME);
}

}  // namespace
}  // namespace lc
