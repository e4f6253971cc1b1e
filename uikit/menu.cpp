/*
 * Puts a context menu on screen and returns the chosen id. ShowContextMenu quiets the tooltip and
 * the in-place editor, picks the point and calls Track, which rebuilds the popup from the entries
 * and blocks until the user is done. The items are owner-drawn and carry only an index into the
 * entries, so the system asks OnMeasureItem for each size and OnDrawItem for each picture through
 * the handler that Track installs. The entries must therefore stay unchanged while the menu is up.
 */
#include "uikit/menu.h"

#include "resources/resource.h"
#include "uikit/edit_float.h"
#include "uikit/kit.h"
#include "uikit/look.h"
#include "uikit/tooltip.h"
#include "win/gdi.h"
#include "win/wtext.h"

namespace lc {
namespace {

bool g_menuOpen = false;
const POINT* g_anchor = nullptr;  // the innermost CXMenuAnchor's point
// Item data of the title bar. All bits set lies beyond every entry index, so the handlers test for
// it before their range check, which would otherwise reject it.
constexpr ULONG_PTR kTitleData = ULONG_PTR(-1);

FontRef MenuFont() {
    return StockFont(DEFAULT_GUI_FONT);
}

// Both conditions count: an entry with id -1 but a text is measured and drawn as an ordinary item.
bool IsSeparator(const CXMenuEntry& e) {
    return e.id == -1 && e.text.empty();
}

void DrawLine(HDC dc, RECT r, const Text& text, COLORREF colour, UINT align) {
    SetTextColor(dc, colour);
    DrawTextW(dc, W(text), int(text.size()), &r, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

}  // namespace

bool IsMenuOpen() {
    return g_menuOpen;
}

// GetKeyState is negative while a key is down, so F10 needs Shift held and Control up.
bool IsMenuKey(const MSG& msg) {
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_APPS) return true;
    // F10 comes as a system key, with Shift as well.
    return (msg.message == WM_SYSKEYDOWN || msg.message == WM_KEYDOWN) && msg.wParam == VK_F10 &&
           GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0;
}

// Anchors nest: the outer point is saved before this one replaces it, and the destructor puts it
// back. They must end in reverse order of creation, as locals do, or g_anchor would point into a
// dead object.
CXMenuAnchor::CXMenuAnchor(POINT screen) : previous_(g_anchor), point_(screen) {
    g_anchor = &point_;
}

CXMenuAnchor::~CXMenuAnchor() {
    g_anchor = previous_;
}

CXMenu::~CXMenu() {
    if (menu_) DestroyMenu(menu_);
}

bool CXMenu::LoadImages() {
    const bool ok = images_.Load(IDB_BUTTON_STRIP);
    images_.SetDirectIndex(true);
    return ok;
}

void CXMenu::AddItem(const std::string& text, int id, bool enabled, int image) {
    entries_.push_back(CXMenuEntry{text, id, image, enabled});
}

void CXMenu::AddSeparator() {
    entries_.push_back(CXMenuEntry{std::string(), -1, -1, false});
}

// The handle of the last showing lives until the next Build or the destructor.
void CXMenu::Build() {
    if (menu_) DestroyMenu(menu_);
    menu_ = CreatePopupMenu();
    if (!menu_) return;
    // The margins the system leaves around the items take the items' colour.
    MENUINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = MIM_BACKGROUND;
    info.hbrBack = Kit().colors().menuBrush();
    SetMenuInfo(menu_, &info);

    auto append = [this](UINT id, bool enabled, ULONG_PTR data) {
        MENUITEMINFOW item{};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA;
        item.fType = MFT_OWNERDRAW;
        item.fState = enabled ? MFS_ENABLED : (MFS_DISABLED | MFS_GRAYED);
        item.wID = id;
        item.dwItemData = data;
        InsertMenuItemW(menu_, GetMenuItemCount(menu_), TRUE, &item);
    };
    // The title is a disabled item with id 0, so it cannot be chosen and its id equals the answer
    // for no choice. Separators are disabled too, which keeps their -1 from being returned.
    append(0, false, kTitleData);
    for (size_t i = 0; i < entries_.size(); ++i) append(UINT(entries_[i].id), entries_[i].enabled, i);
}

// The owner is stored first because OnMeasureItem takes its device context from it. TPM_RETURNCMD
// makes the call return the command id in place of a success flag.
int CXMenu::Track(POINT screen, HWND owner) {
    owner_ = owner;
    Build();
    if (!menu_) return 0;
    SetMenuDrawHandler(this);
    const BOOL chosen =
        TrackPopupMenuEx(menu_, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                         screen.x, screen.y, owner, nullptr);
    SetMenuDrawHandler(nullptr);
    return int(chosen);
}

bool CXMenu::OnMeasureItem(MEASUREITEMSTRUCT& item) {
    if (item.CtlType != ODT_MENU) return false;
    ClientDC dc(owner_);
    Select font(dc.dc(), MenuFont());
    if (item.itemData == kTitleData) {
        const DWORD extent = GetTabbedTextExtentW(dc.dc(), W(title_), int(title_.size()), 0, nullptr);
        item.itemWidth = UINT(LOWORD(extent) + 10);
        item.itemHeight = kItemHeight;
        return true;
    }
    if (item.itemData >= entries_.size()) return false;
    const CXMenuEntry& entry = entries_[item.itemData];
    if (IsSeparator(entry)) {
        item.itemWidth = 0;
        item.itemHeight = kSeparatorHeight;
        return true;
    }
    const Text text = Widen(entry.text);
    SIZE size{};
    GetTextExtentPoint32W(dc.dc(), W(text), int(text.size()), &size);
    const bool hasTab = text.find(u'\t') != Text::npos;
    // The extra 30 covers the 25 pixels left of the label and some room at the right; a TAB adds
    // 10 to part label and accelerator. A text 80 wide gives 110, or 120 with a TAB.
    item.itemWidth = UINT(size.cx + (hasTab ? 10 : 0) + 30);
    item.itemHeight = kItemHeight;
    return true;
}

bool CXMenu::OnDrawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlType != ODT_MENU) return false;
    const HDC dc = item.hDC;
    DcState state(dc);
    SelectObject(dc, MenuFont().get());
    SetBkMode(dc, TRANSPARENT);
    RECT r = item.rcItem;
    if (item.itemData == kTitleData) {
        r.bottom -= 1;
        FillSolid(dc, r, CColor::kMenuTitle);
        r.left += 4;
        SetTextColor(dc, CColor::kMenuTitleText);
        DrawTextW(dc, W(title_), int(title_.size()), &r,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_EXPANDTABS);
        return true;
    }
    if (item.itemData >= entries_.size()) return false;
    const CXMenuEntry& entry = entries_[item.itemData];
    // The system can select a disabled item as well, so the entry's own flag decides whether a
    // highlight is shown.
    const bool highlighted = entry.enabled && (item.itemState & (ODS_SELECTED | ODS_HOTLIGHT));
    if (highlighted) {
        FillSolid(dc, r, CColor::kMenuHighlight);
        DrawFrameRect(dc, r, CColor::kMenuHighlightFrame);
    } else {
        FillSolid(dc, r, CColor::kMenuBackground);
        FillSolid(dc, RECT{r.left, r.top, r.left + kStripeWidth, r.bottom}, CColor::kMenuStripe);
    }
    if (entry.image != -1) {
        const int index = images_.IndexOf(entry.image);
        if (entry.enabled) {
            images_.Draw(index, dc, r.left + 2, r.top + 2);
        } else {
            images_.DrawGreyed(index, dc, r.left + 2, r.top + 2);
        }
    }
    if (IsSeparator(entry)) {
        // A separator is 4 high, so one pixel off at the top and bottom leaves a frame 2 high,
        // whose two lines touch and look like one thick line.
        DrawFrameRect(dc, RECT{r.left, r.top + 1, r.right, r.bottom - 1}, CColor::kMenuStripe);
        return true;
    }
    r.left += 25;
    const COLORREF textColour = entry.enabled ? CColor::kMenuText : CColor::kMenuGreyText;
    const Text text = Widen(entry.text);
    // The first TAB splits the text. Both halves are drawn into the same rectangle, one from the
    // left and one from the right, and the accelerator stays grey even in an enabled entry.
    const size_t tab = text.find(u'\t');
    if (tab == Text::npos) {
        DrawLine(dc, r, text, textColour, DT_LEFT);
        return true;
    }
    DrawLine(dc, r, text.substr(0, tab), textColour, DT_LEFT);
    r.right -= 3;
    DrawLine(dc, r, text.substr(tab + 1), CColor::kMenuGreyText, DT_RIGHT);
    return true;
}

int ShowContextMenu(const Text& title, CXMenu& menu, HWND owner) {
    g_menuOpen = true;
    Kit().toolTip().Hide();
    Kit().toolTip().SetEnabled(false);
    if (Kit().editor().IsOpen()) Kit().editor().Close(1);
    menu.SetTitle(title.empty() ? Text(u"Options") : title);
    POINT cursor{};
    if (g_anchor)
        cursor = *g_anchor;
    else
        GetCursorPos(&cursor);
    // Read after the editor has closed, so its edit window is not what gets the focus back. The
    // window may be destroyed while the menu runs, hence the IsWindow test below.
    const HWND focus = GetFocus();
    const int chosen = menu.Track(cursor, owner);
    // The keyboard stays where the menu was opened from (under Wine the menu's window takes it).
    if (focus && IsWindow(focus) && GetFocus() != focus) SetFocus(focus);
    g_menuOpen = false;
    Kit().toolTip().SetEnabled(true);
    return chosen;
}

}  // namespace lc
