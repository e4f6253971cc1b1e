// The kit's push button for screen readers: a push button named by its tooltip text (or its own
// text), pressed while latched or switched on, and pressed by its default action as by a click.
#include "uikit/button.h"

namespace lc {
namespace {

// The label without its mnemonic marks, and the key they name ("Alt+D").
void SplitMnemonic(const Text& label, Text& name, Text& shortcut) {
    name.clear();
    shortcut.clear();
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] == u'&' && i + 1 < label.size()) {
            ++i;
            if (label[i] != u'&' && shortcut.empty()) shortcut = u"Alt+" + Text(1, label[i]);
        }
        name.push_back(label[i]);
    }
}

}  // namespace

void CXButton::SetAccessibleName(const Text& name) {
    if (name == accessibleName_) return;
    accessibleName_ = name;
    if (hwnd()) CXAccessibility::Notify(EVENT_OBJECT_NAMECHANGE, hwnd(), kAccSelf);
}

void CXButton::SetToggled(bool on) {
    if (on == toggled_) return;
    toggled_ = on;
    if (hwnd()) CXAccessibility::Notify(EVENT_OBJECT_STATECHANGE, hwnd(), kAccSelf);
}

bool CXButton::AccDescribe(int child, CXAccElement& out) {
    if (!hwnd() || child != kAccSelf) return false;
    out.role = pageTab_ ? ROLE_SYSTEM_PAGETAB : ROLE_SYSTEM_PUSHBUTTON;
    SplitMnemonic(text(), out.name, out.shortcut);
    if (!accessibleName_.empty()) out.name = accessibleName_;
    long state = 0;
    if (disabled_) state |= STATE_SYSTEM_UNAVAILABLE;
    if (pageTab_)
        state |= STATE_SYSTEM_SELECTABLE | (toggled_ ? STATE_SYSTEM_SELECTED : 0);
    else if (latched_ || toggled_ || (hot_ && pressed_))
        state |= STATE_SYSTEM_PRESSED;
    if (hot_) state |= STATE_SYSTEM_HOTTRACKED;
    if (takesFocus_) state |= STATE_SYSTEM_FOCUSABLE;
    if (GetFocus() == hwnd()) state |= STATE_SYSTEM_FOCUSED;
    out.state = state;
    if (!disabled_) out.defaultAction = pageTab_ ? u"Switch" : u"Press";
    out.screen = ScreenRect(hwnd());
    return true;
}

int CXButton::AccFocus() {
    return hwnd() && GetFocus() == hwnd() ? kAccSelf : kAccNone;
}

bool CXButton::AccDoDefaultAction(int child) {
    if (child != kAccSelf || disabled_ || !hwnd()) return false;
    Click();  // posted: the command runs once the reader's call has returned
    return true;
}

}  // namespace lc
