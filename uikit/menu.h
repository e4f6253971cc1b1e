// The program's context menus: built entry by entry just before they are shown, drawn entirely in
// the kit's colours with a title bar, an image stripe and accelerator texts, tracked modally, and
// answered with the command id of the chosen entry (0 when none). The menu sends no commands.
//
//   CXMenu menu;
//   menu.LoadImages();
//   menu.AddItem("Add Page\tCtrl+T", kAddPage, true, kImageAddPage);
//   menu.AddSeparator();
//   menu.AddItem("Delete", kDelete, canDelete, kImageDelete);
//   switch (ShowContextMenu(u"Page", menu, hwnd())) { ... }
#pragma once

#include <string>
#include <vector>

#include "uikit/image_list.h"
#include "util/text.h"
#include "win/window.h"

namespace lc {

struct CXMenuEntry {
    std::string text;  // a TAB splits the label from the accelerator text
    int id = -1;       // -1: a separator
    int image = -1;    // in the menu's image strip; -1: none
    bool enabled = false;
};

class CXMenu : public MenuDrawHandler {
public:
    static constexpr int kItemHeight = 20;
    static constexpr int kSeparatorHeight = 4;
    static constexpr int kStripeWidth = 20;

    CXMenu() = default;
    ~CXMenu() override;
    CXMenu(const CXMenu&) = delete;
    CXMenu& operator=(const CXMenu&) = delete;

    // The button image strip, addressed by position.
    bool LoadImages();
    void AddItem(const std::string& text, int id, bool enabled = true, int image = -1);
    void AddSeparator();
    void SetTitle(const Text& title) { title_ = title; }
    const Text& title() const { return title_; }
    const std::vector<CXMenuEntry>& entries() const { return entries_; }

    // Shows the menu at a point of the screen and waits; the chosen id, or 0.
    int Track(POINT screen, HWND owner);
    // The menu handle of the last showing (for tests and the system's own queries).
    HMENU handle() const { return menu_; }

    bool OnMeasureItem(MEASUREITEMSTRUCT& item) override;
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;

private:
    void Build();

    std::vector<CXMenuEntry> entries_;
    Text title_;
    CXImageList images_;
    HMENU menu_ = nullptr;
    HWND owner_ = nullptr;
};

// Every context menu goes through here: hides the tooltip, ends an open in-place edit (keeping
// its text), titles the menu ("Options" without a title) and tracks it at the mouse pointer.
int ShowContextMenu(const Text& title, CXMenu& menu, HWND owner);

// True while a context menu is tracked.
bool IsMenuOpen();

// The keys that open the menu of what has the keyboard focus: Shift+F10 and the Applications key.
bool IsMenuKey(const MSG& msg);

// While one lives, context menus open at its point of the screen instead of at the mouse pointer:
// a menu opened from the keyboard opens at what it is for (a row, a tab, a caption).
class CXMenuAnchor {
public:
    explicit CXMenuAnchor(POINT screen);
    ~CXMenuAnchor();
    CXMenuAnchor(const CXMenuAnchor&) = delete;
    CXMenuAnchor& operator=(const CXMenuAnchor&) = delete;

private:
    const POINT* previous_;
    POINT point_;
};

}  // namespace lc
