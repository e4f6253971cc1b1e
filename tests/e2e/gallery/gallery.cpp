// The kit's control gallery: one window that shows every control of the UI kit in its states, for
// the screenshots of the end-to-end run. The first argument picks what is shown on top:
//   controls  the controls alone, the mouse resting on the "Hot" button (also with no argument)
//   menu      a context menu opened over the window, one entry highlighted
//   box       a question in the message box
//   tip       the tooltip over a list row
//   float     the floating editor renaming a tab
// Once that is on the screen the window's title becomes "Linkcellar kit gallery" (plus " - " and
// the mode). With a second argument, a file path, the gallery also creates that file when it is
// ready and closes itself when the file is removed again (for runs where no one can find its window,
// inside a virtual desktop).
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "uikit/button.h"
#include "uikit/combo_box.h"
#include "uikit/edit.h"
#include "uikit/edit_float.h"
#include "uikit/kit.h"
#include "uikit/list_ctrl.h"
#include "uikit/look.h"
#include "uikit/menu.h"
#include "uikit/message_box.h"
#include "uikit/tab_header.h"
#include "uikit/tab_left.h"
#include "uikit/tooltip.h"
#include "win/message_loop.h"
#include "win/wtext.h"
#include "workspace/status_bar.h"

namespace lc {
namespace {

constexpr int kWidth = 1000, kHeight = 700;
// Polls until the chosen overlay is really on the screen; Ready stops it.
constexpr UINT_PTR kReadyTimer = 7;
// Polls for the removal of the ready file, which is the request to close.
constexpr UINT_PTR kWatchTimer = 8;
// Opens the menu, and opens it again if it has closed before Ready has seen it.
constexpr UINT_PTR kMenuTimer = 9;
// Posted at the end of Open, so the overlay starts from the message loop with the window already
// shown.
constexpr UINT kShowOverlay = WM_APP + 1;
constexpr COLORREF kPageColors[] = {RGB(0xb0, 0xcb, 0xe0), RGB(0xe0, 0xc8, 0x9a), RGB(0xa8, 0xd8, 0xa0),
                                    RGB(0xd8, 0xb0, 0xd8)};

// Open builds the controls and posts kShowOverlay; ShowOverlay then puts up what the mode asks for
// and starts the ready timer. Ready announces the result through the title and the optional file,
// after which the watch timer waits for the file to go.
class Gallery : public Window {
public:
    // "controls" is stored as an empty mode, so naming it and giving no argument take the same
    // path and lead to the same title.
    Gallery(std::wstring mode, std::wstring readyFile)
        : mode_(mode == L"controls" ? std::wstring() : std::move(mode)), readyFile_(std::move(readyFile)) {}
    bool Open();

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    bool PreTranslateMessage(MSG& msg) override;

private:
    void Label(int x, int y, const wchar_t* text);
    void MakeButtons();
    void MakeEdits();
    void MakeList();
    void MakeTabs();
    void ShowOverlay();
    void OpenMenu();
    void Ready();
    std::wstring Title() const;

    std::wstring mode_;
    std::wstring readyFile_;
    int ticks_ = 0;
    // Ready ticks seen since the menu was last opened; the first sends the keys, the second
    // finishes.
    int menuTicks_ = 0;
    CXButton buttons_[10];
    CXCheckBox checks_[3];
    CXRadio radio_;
    CXEdit edits_[4];
    CXComboBox combo_;
    CXListCtrlU list_;
    CXTabHeader strip_;
    CXTabHeader narrowStrip_;
    CXTabLeft tabLeft_;
    CXStatusBar status_;
    // A member because the tooltip is given its address and reaches its shown state some time
    // after ShowOverlay has returned.
    CXTipRequest tip_;
    // Next control id, counted up by the Make functions in the order they run. The status bar has
    // the fixed id 90, below this range.
    int nextId_ = 100;
};

// The final title, on which a test can wait. Until Ready sets it, the window carries the
// "(starting)" title given in Open.
std::wstring Gallery::Title() const {
    return mode_.empty() ? L"Linkcellar kit gallery" : L"Linkcellar kit gallery - " + mode_;
}

bool Gallery::Open() {
    SetUpSharedLook();
    if (!Create(kDefaultClass, 0, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
                RECT{0, 0, kWidth, kHeight}, nullptr, 0, L"Linkcellar kit gallery (starting)")) {
        return false;
    }
    Kit().toolTip().Create(hwnd());
    RECT client = ClientRect();
    // The bar exists before the sink is set, so a status text sent while the controls are being
    // made has somewhere to go.
    status_.Create(hwnd(), RECT{0, client.bottom - CXStatusBar::kHeight, client.right, client.bottom}, 90);
    Kit().SetStatusSink([this](const Text& t) { status_.SetStatusText(t); });
    MakeButtons();
    MakeEdits();
    MakeList();
    MakeTabs();
    ShowWindow(hwnd(), SW_SHOW);
    UpdateWindow(hwnd());
    // Calling ShowOverlay directly would keep Open from returning in box mode, since the message
    // box waits for its answer.
    Post(kShowOverlay);
    return true;
}

void Gallery::Label(int x, int y, const wchar_t* text) {
    const HWND label = CreateWindowExW(0, L"STATIC", text, WS_CHILD | WS_VISIBLE | SS_LEFT, x, y, 600, 16,
                                       hwnd(), nullptr, nullptr, nullptr);
    // A static control starts with the old system font. The stock font belongs to Windows and
    // needs no release.
    SendMessageW(label, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
}

void Gallery::MakeButtons() {
    Label(16, 10, L"Buttons: normal, image, hot, pressed, disabled, no skin, image only");
    struct ButtonCase {
        const char16_t* text;
        int image;
        bool skin;
    };
    // The order matters: the latched and disabled buttons below and the hot one in ShowOverlay are
    // picked by index. An image of -1 means none.
    const ButtonCase cases[] = {{u"Ok", kImageTick, true},
                          {u"Cancel", kImageCross, true},
                          {u"Hot", -1, true},
                          {u"Pressed", kImageFind, true},
                          {u"Disabled", kImageDelete, true},
                          {u"Plain", -1, false},
                          {u"", kImageSettings, true},
                          {u"", kImageHelp, true}};
    int x = 16;
    for (int i = 0; i < 8; ++i) {
        // A button with text is 78 wide, one with just an image 30. With gaps of 8 the first three
        // start at 16, 102 and 188, and x ends at 608 for the tall button.
        const int w = cases[i].text[0] ? 78 : 30;
        CXButton& b = buttons_[i];
        b.Create(hwnd(), RECT{x, 30, x + w, 53}, nextId_++, cases[i].text);
        b.SetLook(cases[i].image >= 0 ? &ButtonImages() : nullptr, cases[i].image,
                  cases[i].skin ? DefaultButtonSkin() : nullptr);
        if (!cases[i].skin) b.SetSkinColors(false);
        x += w + 8;
    }
    // Index 3 is "Pressed" and index 4 is "Disabled" in the table above.
    buttons_[3].SetLatched(true);
    buttons_[4].Enable(false);
    // A taller plain button, and one in bold on a skin.
    buttons_[8].Create(hwnd(), RECT{x, 26, x + 90, 57}, nextId_++, u"Tall plain");
    buttons_[8].SetLook(nullptr, -1, nullptr);
    buttons_[8].SetSkinColors(false);
    buttons_[9].Create(hwnd(), RECT{x + 98, 30, x + 188, 53}, nextId_++, u"Bold");
    buttons_[9].SetBold(true);

    Label(16, 66, L"Check boxes and a radio group");
    const char16_t* checkTexts[] = {u"Checked", u"Not checked", u"Disabled"};
    for (int i = 0; i < 3; ++i) {
        checks_[i].SetValue(i == 0 ? 1 : 0);
        checks_[i].Create(hwnd(), RECT{16 + i * 110, 84, 120 + i * 110, 102}, nextId_++, checkTexts[i]);
    }
    EnableWindow(checks_[2].hwnd(), FALSE);
    const wchar_t* radioTexts[] = {L"Daily", L"Weekly", L"Monthly"};
    for (int i = 0; i < 3; ++i) {
        // The first button alone has WS_GROUP, which makes the three one group: choosing one
        // clears the others.
        const HWND r = CreateWindowExW(
            0, L"BUTTON", radioTexts[i], WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0),
            360 + i * 90, 84, 85, 18, hwnd(), HMENU(INT_PTR(nextId_++)), nullptr, nullptr);
        SendMessageW(r, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        if (i == 0) radio_.Attach(r);
    }
    radio_.SetValue(1);
    radio_.Write();
}

void Gallery::MakeEdits() {
    Label(16, 114, L"Edits: focused, not focused, single frame, locked; a combo box");
    const char16_t* texts[] = {u"Focused edit", u"Not focused", u"Single frame", u"Locked"};
    for (int i = 0; i < 4; ++i) {
        // Index 2 is the "Single frame" edit; its style is set before its window is created.
        if (i == 2) edits_[i].SetFrameStyle(CXEdit::kFrameSingle);
        edits_[i].SetText(texts[i]);
        edits_[i].Create(hwnd(), RECT{16 + i * 150, 132, 156 + i * 150, 154}, nextId_++);
    }
    edits_[3].SetLocked(true);
    combo_.Create(hwnd(), RECT{616, 132, 776, 300}, nextId_++);
    combo_.AddEntry("Every day", 1);
    combo_.AddEntry("Every week", 7);
    combo_.AddEntry("Every month", 30);
    // Selects by the number stored with the entry, not by position: 7 is "Every week", the second
    // entry.
    combo_.SelectByValue(7);
}

void Gallery::MakeList() {
    Label(16, 166, L"List: sorted by Page, descending; one row selected");
    list_.Create(hwnd(), RECT{16, 184, 616, 384}, nextId_++);
    list_.SetStyles();
    list_.AddColumns({"Name", "Page", "Window"});
    list_.SetColumnWidths({200, 120, 120});
    list_.SetImageStrip(&ButtonImages());
    struct Row {
        const char16_t* name;
        const char16_t* page;
        const char16_t* window;
        int image;
    };
    const Row rows[] = {{u"Search engine", u"Links", u"Web", kImageWebShortcut},
                        {u"Project notes", u"Work", u"Notes", kImageText},
                        {u"Downloads", u"Links", u"Folders", kImageFolderShortcut},
                        {u"Budget 2026.ods", u"Work", u"Files", kImageFileShortcut},
                        {u"Reading list", u"Reading", u"Web", kImageWebShortcut},
                        {u"Photos", u"Home", u"Folders", kImageFolder},
                        {u"Recipes & ideas", u"Home", u"Notes", kImageText}};
    for (const Row& r : rows) {
        // The new row's index is needed for the other cells; column 0 is the name given here,
        // columns 1 and 2 follow.
        const int i = list_.AddRow(r.name, r.image);
        list_.SetCellText(i, 1, r.page);
        list_.SetCellText(i, 2, r.window);
    }
    list_.UpdateCount();
    list_.StretchFirstColumn(200);
    // Sorts by column 1, the page, in descending order. It comes after the rows are filled and
    // before one is selected by position.
    list_.Sort(1, false);
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    // Position 2 counts in the sorted list: the pages run Work, Work, Reading, so "Reading list"
    // is selected. A sort after this could move the selection elsewhere.
    list_.Send(LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&item));
}

void Gallery::MakeTabs() {
    Label(16, 396, L"Tab strip: pages and the add tab; narrow, with scroll buttons");
    strip_.Create(hwnd(), RECT{16, 416, 616, 444});
    strip_.SetFont(NormalFont());
    strip_.AddAddTab();
    const char16_t* names[] = {u"Links", u"Work", u"Reading & more", u"Home"};
    for (int i = 0; i < 4; ++i) strip_.AddTab(names[i], kPageColors[i]);
    strip_.Select(1);
    // This strip gets the same four tabs in 220 pixels instead of 600, too few to show them all,
    // which brings up the scroll buttons.
    narrowStrip_.Create(hwnd(), RECT{16, 456, 236, 484});
    narrowStrip_.SetFont(NormalFont());
    narrowStrip_.AddAddTab();
    for (int i = 0; i < 4; ++i) narrowStrip_.AddTab(names[i], kPageColors[i]);
    narrowStrip_.Select(0);
    // The page below the strips, in the current tab's colour, to show the open tab.
    Label(640, 166, L"Tab list with its page area");
    tabLeft_.Create(hwnd(), RECT{640, 184, 960, 384});
    tabLeft_.SetColumnWidth(115);
    tabLeft_.AddTab("General", nullptr);
    tabLeft_.AddTab("Import", nullptr);
    tabLeft_.AddTab("Export", nullptr);
    tabLeft_.AddTab("Backup", nullptr);
    tabLeft_.Select(1);
}

// Each known mode starts the ready timer. Any other mode word starts none, so its window keeps the
// "(starting)" title.
void Gallery::ShowOverlay() {
    SetFocus(edits_[0].hwnd());
    // "Focused edit" has 12 characters, so 12, 12 is an empty selection at its end. The number
    // must follow the text set in MakeEdits.
    edits_[0].Send(EM_SETSEL, 12, 12);  // the caret after the text
    if (mode_.empty()) {
        // A point inside the "Hot" button, which is 78 by 23. The real cursor is moved there, and
        // the ready timer leaves 400 ms for the hot state to be drawn.
        POINT p{30, 11};
        ClientToScreen(buttons_[2].hwnd(), &p);
        SetCursorPos(p.x, p.y);
        StartTimer(kReadyTimer, 400);
        return;
    }
    if (mode_ == L"menu") {
        StartTimer(kReadyTimer, 400);
        // The menu opens from a timer of its own at 300 ms; Ready first looks for it at 400 ms and
        // keeps looking until it is open.
        StartTimer(kMenuTimer, 300);
        return;
    }
    if (mode_ == L"box") {
        // Started before the box, because Show returns when the box is answered. Until then the
        // box's own message loop delivers the timer to Ready.
        StartTimer(kReadyTimer, 400);
        CXMessageBox::Show(u"Delete the window 'Project notes' with all its items?\nThis cannot be undone",
                           kBoxYesNoCancel, kIconWarning);
        return;
    }
    if (mode_ == L"tip") {
        POINT p{60, 30};
        ClientToScreen(list_.hwnd(), &p);
        SetCursorPos(p.x, p.y);
        tip_.window = list_.hwnd();
        // Supplies the text and the place when the tooltip asks. The corner is converted because
        // the tip is placed in screen coordinates, and it is fixed relative to the list so that
        // the picture does not depend on the mouse.
        tip_.callback = [this](CXTipRequest& r) {
            r.text =
                u"Search engine\r\nhttps://search.example/?q=$param$\r\nOpened with the parameter column";
            POINT corner{36, 24};
            ClientToScreen(list_.hwnd(), &corner);
            r.rect = RECT{corner.x, corner.y, 0, 0};
        };
        // A mouse move made by hand, at the same client point the cursor was set to, so the tip
        // does not depend on Windows sending one.
        MSG move{};
        move.hwnd = list_.hwnd();
        move.message = WM_MOUSEMOVE;
        move.lParam = MAKELPARAM(60, 30);
        Kit().toolTip().Relay(&tip_, move);
        // The tooltip appears after a delay of its own, so Ready checks every 200 ms until its
        // state is kShown.
        StartTimer(kReadyTimer, 200);
        return;
    }
    if (mode_ == L"float") {
        CXEditRequest request;
        request.parent = strip_.hwnd();
        request.rect = strip_.TabEditRect(2);
        // Repeats the third name in MakeTabs, the tab being renamed; change both together.
        request.text = u"Reading & more";
        request.font = NormalFont();
        request.selectAll = true;
        Kit().editor().Open(request);
        StartTimer(kReadyTimer, 400);
    }
}

void Gallery::OpenMenu() {
    // Opened again should the system close it before it has been seen (the window not in front).
    if (IsMenuOpen()) return;
    SetForegroundWindow(hwnd());
    POINT p{300, 200};
    ClientToScreen(hwnd(), &p);
    SetCursorPos(p.x, p.y);
    CXMenu menu;
    menu.LoadImages();
    menu.AddItem("Open\tEnter", 1, true, kImageOpen);
    menu.AddItem("Edit Properties\tAlt+Enter", 2, true, kImageEdit);
    menu.AddItem("Rename\tF2", 3, true, kImageRename);
    menu.AddSeparator();
    menu.AddItem("Add Internet Shortcut", 4, true, kImageWebShortcut);
    menu.AddItem("Locate Item", 5, false, kImageFindShown);
    menu.AddSeparator();
    menu.AddItem("Delete\tDel", 6, true, kImageDelete);
    // A newly opened menu has no highlighted entry, so Ready must send its keys again. The reset
    // has to precede the call below, because Ready runs while the menu is open.
    menuTicks_ = 0;
    ShowContextMenu(u"Item \"Search engine\"", menu, hwnd());
}

// Called on each ready tick. An early return leaves the timer running, so the next tick tries
// again; getting past the checks stops it, and the gallery is announced once.
void Gallery::Ready() {
    ++ticks_;
    if (mode_ == L"tip" && Kit().toolTip().state() != CXToolTipWnd::kShown) return;  // not yet
    if (mode_ == L"menu") {
        if (!IsMenuOpen()) return;
        // The first tick that finds the menu open sends the keys and returns; the next, 400 ms
        // later, goes on, which gives the highlight time to be drawn.
        if (++menuTicks_ == 1) {
            // Down past the title to the second entry, as if the mouse rested on it.
            for (int i = 0; i < 3; ++i) PostMessageW(hwnd(), WM_KEYDOWN, VK_DOWN, 1);
            return;
        }
        // Otherwise OpenMenu would bring the menu back after it has been closed on purpose, for
        // example when the gallery is shutting down.
        StopTimer(kMenuTimer);
    }
    StopTimer(kReadyTimer);
    // The title changes before the file is created, so whoever sees the file can rely on the title
    // too.
    SetWindowTextW(hwnd(), Title().c_str());
    if (readyFile_.empty()) return;
    // The file stays empty; its existence is the signal. A leftover from an earlier run is
    // replaced.
    const HANDLE file = CreateFileW(readyFile_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // The handle is closed at once because it was opened without sharing, and another program must
    // be able to remove the file. If no file could be created and none is there, the first watch
    // tick closes the gallery.
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    StartTimer(kWatchTimer, 100);
}

bool Gallery::PreTranslateMessage(MSG& msg) {
    // Keys go to the controls as they are; the gallery is no dialog.
    (void)msg;
    return false;
}

LRESULT Gallery::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND: {
            RECT r = ClientRect();
            FillRect(reinterpret_cast<HDC>(wp), &r, Kit().colors().dialogBrush());
            // Tells Windows that the background is done. WS_CLIPCHILDREN keeps this fill from
            // painting over the controls.
            return 1;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            // Labels, check boxes and radio buttons draw their text without a box of their own
            // colour, on the same brush that fills the window.
            SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
            return LRESULT(Kit().colors().dialogBrush());
        case WM_TIMER:
            if (wp == kReadyTimer) Ready();
            if (wp == kMenuTimer) OpenMenu();
            if (wp == kWatchTimer && GetFileAttributesW(readyFile_.c_str()) == INVALID_FILE_ATTRIBUTES) {
                // Stopped first, or further ticks would post more close messages while a box on
                // top is still closing.
                StopTimer(kWatchTimer);
                // A message box on top answers its own close first; the gallery's close waits for it.
                const HWND top = GetLastActivePopup(hwnd());
                if (top && top != hwnd()) PostMessageW(top, WM_CLOSE, 0, 0);
                Post(WM_CLOSE);
            }
            return 0;
        case kShowOverlay: ShowOverlay(); return 0;
        // Presses on the sample controls arrive here and are meant to do nothing.
        case WM_COMMAND: return 0;
        case WM_CLOSE: DestroyWindow(hwnd()); return 0;
        // Posts the quit message that ends the loop in wWinMain.
        case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return Window::OnMessage(msg, wp, lp);
}

}  // namespace
}  // namespace lc

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&init);
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    lc::CXKit kit;  // before the gallery's windows, released after them
    // Missing arguments become empty strings: no mode shows the controls, no path means no ready
    // file. The strings are copied here, before the argument block they come from is freed.
    lc::Gallery gallery(argc > 1 ? argv[1] : L"", argc > 2 ? argv[2] : L"");
    LocalFree(argv);
    if (!gallery.Open()) return 1;
    // GetMessageW returns 0 on quit and -1 on an error; the loop ends on both.
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) lc::DispatchThreadMessage(msg);
    return 0;
}
