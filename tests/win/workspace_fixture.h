// What the workspace's Windows tests share: one top-level window for the whole program (under
// Wine a visible top-level window costs seconds to destroy), a page collection over it, answers to
// message boxes, mouse messages at screen points and the status text as the kit reports it.
#pragma once

#include <windows.h>

#include <memory>

#include "dialogs/command_ui.h"
#include "model/workspace_doc.h"
#include "tests/win/support/win_test.h"
#include "uikit/edit_float.h"
#include "uikit/kit.h"
#include "uikit/look.h"
#include "uikit/message_box_model.h"
#include "resources/uikit_ids.h"
#include "win/message_loop.h"
#include "workspace/page_array.h"

namespace lc::test {

constexpr int kParentWidth = 1000, kParentHeight = 700;
constexpr int kPagesHeight = 683;  // the parent's client less the status bar

inline Window& TopWindow() {
    static Window top;
    if (!top.hwnd()) {
        SetUpSharedLook();
        top.Create(Window::kDefaultClass, 0, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                   RECT{0, 0, kParentWidth, kParentHeight}, nullptr);
        SetForegroundWindow(top.hwnd());
    }
    return top;
}

// The status text as the kit's hint sink receives it.
inline Text& StatusText() {
    static Text text;
    return text;
}

// Counts the changes the document reports.
struct ChangeCounter : CXWorkspaceObserver {
    void OnWorkspaceChanged() override { ++changes; }
    int changes = 0;
};

// A fresh document and its view over the top window, with edit mode on and a grid of 15. The
// dialogs, the message box and the shell are the program's own unless a test replaces them in ui.
struct Workspace {
    CXWorkspaceDoc doc;
    CXDialogUi ui;
    ChangeCounter counter;
    std::unique_ptr<CXPageArrayCtrl> pages = std::make_unique<CXPageArrayCtrl>(doc, ui);
    explicit Workspace(bool grid = true) {
        Kit().SetStatusSink([](const Text& text) { StatusText() = text; });
        ui.SetOwner(TopWindow().hwnd());
        doc.SetFontHeight(Kit().fonts().Height(kFontNormal));
        doc.AddObserver(&counter);
        pages->Create(RECT{0, 0, kParentWidth, kPagesHeight}, TopWindow().hwnd());
        pages->SetGridSnapping(grid, 15);
    }
    ~Workspace() {
        if (Kit().editor().IsOpen()) Kit().editor().Close(0);
        ReleaseCapture();
        pages.reset();
    }
    int& changes() { return counter.changes; }
    // The window of the page on screen after showing page `index`.
    CXPageCtrl* Show(int index) {
        pages->SelectPage(index);
        return pages->CurrentPage();
    }
    CXPageArrayCtrl& operator*() { return *pages; }
    CXPageArrayCtrl* operator->() { return pages.get(); }
};

// A page "Main" with one panel "Links" whose tree has the keyboard, and items added to its tree.
struct OnePanel {
    Workspace ws;
    CXPageCtrl* page = nullptr;
    CXGroupWnd* panel = nullptr;
    OnePanel() {
        ws->AppendPage(u"Main", CXPageArrayCtrl::kDefaultColour);
        page = ws->CurrentPage();
        panel = page->AddPanel(Rgb(100, 200, 50), u"Links", RECT{60, 30, 360, 330});
        SetFocus(panel->tree().hwnd());
    }
    CXTreeModel& m() { return panel->tree().model(); }
    CXTreeNode* Add(const char16_t* name, std::unique_ptr<CXObject> item, CXTreeNode* parent = nullptr) {
        CXTreeNode* n = m().AppendNode(parent ? parent : m().Root(), name);
        m().BindItem(n, std::move(item));
        return n;
    }
};

// A mouse message at a point of the screen, as the window would receive it.
inline void MouseAt(HWND hwnd, UINT msg, POINT screen, WPARAM keys = 0) {
    ScreenToClient(hwnd, &screen);
    SendMessageW(hwnd, msg, keys, MAKELPARAM(screen.x, screen.y));
}

inline RECT ScreenRect(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return r;
}

// Clicks a button of the next message box with this title, once it shows (its result: the id's).
class BoxAnswer {
public:
    BoxAnswer(const wchar_t* title, int buttonId)
        : timer_(20, [this, title, buttonId] {
              const HWND box = FindThreadWindow(title);
              if (!box) return false;
              text_ = StaticTexts(box);
              PostMessageW(box, WM_COMMAND, buttonId, 0);
              shown_ = true;
              return true;
          }) {}
    bool shown() const { return shown_; }
    const Text& text() const { return text_; }

private:
    bool shown_ = false;
    Text text_;
    ThreadTimer timer_;
};
constexpr int kYesButton = IDC_MB_BUTTON1, kNoButton = IDC_MB_BUTTON2;

// The messages already waiting in the queue (posted notifications, paints), handled now.
inline void Pump() {
    PumpWaitingMessages();
}

}  // namespace lc::test
