// The tab strip from the keyboard and for screen readers: a page tab list whose children are the
// tabs (child id = index + 1), the "+" tab as a button.
#include "uikit/menu.h"
#include "uikit/tab_header.h"
#include "uikit/win_rect.h"
#include "win/gdi.h"

namespace lc {
namespace {

constexpr const char16_t* kAddTabName = u"Add Page";

}  // namespace

// Returns true when the key is used up, even if an arrow at the end of the row changes nothing and
// raises no event. Menu keys are tested first, because the selection keys accept WM_KEYDOWN alone.
bool CXTabHeader::OnKey(UINT msg, WPARAM key) {
    const MSG m{hwnd(), msg, key, 0, 0, {}};
    const int selected = model_.Selected();
    if (IsMenuKey(m)) {
        // With no tab selected, or the selected one scrolled out of view, this rectangle is empty
        // and the anchor is the strip's top left corner.
        const RECT r = TabRect(selected);
        POINT at{r.left, r.bottom};
        ClientToScreen(hwnd(), &at);
        // Stays in scope until Raise returns, so it covers a menu that the owner opens from the
        // event.
        CXMenuAnchor anchor(at);
        Raise(kRightClick, selected < 0 ? -2 : selected);
        return true;
    }
    if (msg != WM_KEYDOWN) return false;
    // The add tab is left out, so these keys do not reach it. With 3 pages and tab 2 selected,
    // Right gives 2 again; with none selected (-1), Left and Right both give 0.
    const int pages = model_.Count() - (model_.addTab ? 1 : 0);
    if (pages <= 0) return false;
    int target = selected;
    switch (key) {
        case VK_LEFT: target = selected > 0 ? selected - 1 : 0; break;
        case VK_RIGHT: target = selected + 1 < pages ? selected + 1 : pages - 1; break;
        case VK_HOME: target = 0; break;
        case VK_END: target = pages - 1; break;
        default: return false;
    }
    if (target != selected && Select(target)) Raise(kSelected, target);
    return true;
}

void CXTabHeader::DrawFocus(HDC dc) const {
    if (GetFocus() != hwnd()) return;
    const int current = model_.Selected();
    // Also covers the case of no selection, since -1 lies below first.
    if (current < model_.first || current > model_.last) return;
    RECT r = ToRECT(model_.tabs[size_t(current)].rect);
    // A tab from 0,0 to 100,24 gets a focus rectangle from 3,2 to 97,20.
    InflateRect(&r, -3, -4);
    r.top -= 2;
    if (r.right > r.left && r.bottom > r.top) DrawFocusRect(dc, &r);
}

// Layout calls this each time, so announced_ filters out repeats. It records -1 too, so a tab
// selected again after a spell without selection is reported again.
void CXTabHeader::AnnounceSelection() {
    const int selected = model_.Selected();
    if (selected == announced_ || !hwnd()) return;
    announced_ = selected;
    if (selected < 0) return;
    CXAccessibility::Notify(EVENT_OBJECT_SELECTION, hwnd(), selected + 1);
    if (GetFocus() == hwnd()) CXAccessibility::Notify(EVENT_OBJECT_FOCUS, hwnd(), selected + 1);
}

int CXTabHeader::AccChildCount() {
    return hwnd() ? model_.Count() : 0;
}

bool CXTabHeader::AccDescribe(int child, CXAccElement& out) {
    if (!hwnd()) return false;
    const bool focused = GetFocus() == hwnd();
    if (child == kAccSelf) {
        DescribeFocusableSelf(hwnd(), ROLE_SYSTEM_PAGETABLIST, out);
        out.name = u"Pages";
        return true;
    }
    const int index = child - 1;
    if (index < 0 || index >= model_.Count()) return false;
    const CXTabRecord& tab = model_.tabs[size_t(index)];
    const bool add = model_.IsAddTab(index);
    const bool shown = index >= model_.first && index <= model_.last && tab.rect.right > tab.rect.left;
    out.role = add ? ROLE_SYSTEM_PUSHBUTTON : ROLE_SYSTEM_PAGETAB;
    out.name = add ? Text(kAddTabName) : tab.text;
    out.defaultAction = add ? u"Press" : u"Switch";
    // Tabs scrolled out of view remain children, without a screen rectangle, so that child ids
    // keep matching the indexes.
    long state = shown ? 0 : STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
    if (!add) {
        state |= STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
        if (index == model_.Selected()) state |= STATE_SYSTEM_SELECTED | (focused ? STATE_SYSTEM_FOCUSED : 0);
    }
    out.state = state;
    if (shown) out.screen = ClientToScreenRect(hwnd(), ToRECT(tab.rect));
    return true;
}

int CXTabHeader::AccFocus() {
    if (!hwnd() || GetFocus() != hwnd()) return kAccNone;
    const int selected = model_.Selected();
    return selected >= 0 ? selected + 1 : kAccSelf;
}

void CXTabHeader::AccSelection(std::vector<int>& children) {
    if (model_.Selected() >= 0) children.push_back(model_.Selected() + 1);
}

bool CXTabHeader::AccDoDefaultAction(int child) {
    if (!hwnd() || child < 1 || child > model_.Count()) return false;
    // What a click would do, once the reader's call has returned (adding a page asks first).
    return Post(kTabActionMessage, WPARAM(child - 1));
}

// The focus is taken at once, while the selection is posted and carried out by OnTabAction. With
// neither flag set, nothing changes and the result is true.
bool CXTabHeader::AccSelect(int child, long flags) {
    if (!hwnd() || child < 1 || model_.IsAddTab(child - 1)) return false;
    if (flags & SELFLAG_TAKEFOCUS) SetFocus(hwnd());
    if (flags & SELFLAG_TAKESELECTION) return Post(kTabActionMessage, WPARAM(child - 1));
    return true;
}

// Tests the index again, because tabs may have gone between the post and its arrival. A tab that
// is already selected raises nothing.
void CXTabHeader::OnTabAction(int index) {
    if (index < 0 || index >= model_.Count()) return;
    if (model_.IsAddTab(index)) {
        Raise(kAddClick, index);
    } else if (index != model_.Selected() && Select(index)) {
        Raise(kSelected, index);
    }
}

}  // namespace lc
