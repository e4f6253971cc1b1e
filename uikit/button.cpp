#include "uikit/button.h"

#include "uikit/kit.h"
#include "uikit/look.h"
#include "win/gdi.h"
#include "win/wtext.h"

namespace lc {
namespace {

FontRef ButtonFont(bool bold) {
    return bold ? Kit().boldButtonFont() : StockFont(ANSI_VAR_FONT);
}

// The brush the parent paints behind its buttons, so the skin's rounded corners sit on it.
HBRUSH ParentBrush(HWND button, HDC dc) {
    const HWND parent = GetParent(button);
    // The parent is asked on each call, so a changed background is picked up; with no parent or a
    // null answer the dialog brush serves.
    const auto brush = reinterpret_cast<HBRUSH>(
        parent ? SendMessageW(parent, WM_CTLCOLORBTN, WPARAM(dc), LPARAM(button)) : 0);
    return brush ? brush : Kit().colors().dialogBrush();
}

bool IsRepeat(LPARAM lp) {
    // Bit 30 of a key message's lParam is set when the key was already down, so a held key clicks
    // only once.
    return (lp & 0x40000000) != 0;
}

}  // namespace

bool CXButton::Create(HWND parent, const RECT& rect, int id, const Text& text, DWORD style) {
    if (!CreateControl(L"BUTTON", 0, style | WS_CHILD | BS_OWNERDRAW, rect, parent, id, W(text)))
        return false;
    MakeOwnerDrawn();
    return true;
}

bool CXButton::Attach(HWND hwnd) {
    if (!Window::Attach(hwnd)) return false;
    MakeOwnerDrawn();
    return true;
}

void CXButton::MakeOwnerDrawn() {
    const LONG style = GetWindowLongW(hwnd(), GWL_STYLE);
    if ((style & BS_TYPEMASK) != BS_OWNERDRAW) {
        // The button type is a number in the low style bits, not a set of flags, so the old type
        // is masked out before the new one goes in.
        SetWindowLongW(hwnd(), GWL_STYLE, (style & ~BS_TYPEMASK) | BS_OWNERDRAW);
    }
    disabled_ = !IsWindowEnabled(hwnd());
    Repaint();
}

const CXBmpDraw* CXButton::skin() const {
    // skinSet_ tells "never chosen" from "chosen as none": after SetLook with a null skin the
    // button is drawn as a plain frame, not with the default skin.
    return skinSet_ ? skin_ : DefaultButtonSkin();
}

// Only the pointers are kept, so the strip and the skin must live as long as the button may paint.
void CXButton::SetLook(const CXImageList* strip, int image, const CXBmpDraw* skin) {
    strip_ = strip;
    image_ = image;
    skin_ = skin;
    skinSet_ = true;
    Repaint();
}

void CXButton::SetText(const Text& text) {
    if (hwnd()) SetWindowTextOf(hwnd(), text);
    Repaint();
}

Text CXButton::text() const {
    return hwnd() ? GetWindowTextOf(hwnd()) : Text();
}

void CXButton::Enable(bool on) {
    disabled_ = !on;
    if (hwnd()) EnableWindow(hwnd(), on ? TRUE : FALSE);
    if (!on) EndTracking();
    Repaint();
}

void CXButton::SetLatched(bool on) {
    if (latched_ != on && hwnd()) CXAccessibility::Notify(EVENT_OBJECT_STATECHANGE, hwnd(), kAccSelf);
    latched_ = on;
    Repaint();
}

void CXButton::SetTextColor(COLORREF colour) {
    textColor_ = colour;
    Repaint();
}

void CXButton::SetBold(bool on) {
    bold_ = on;
    Repaint();
}

void CXButton::SetSkinColors(bool on) {
    skinColors_ = on;
    Repaint();
}

void CXButton::SetCustomDrawing(DrawFunction draw) {
    customDraw_ = std::move(draw);
    Repaint();
}

// The order decides: a latched button looks pressed even when disabled, and a held button looks
// pressed only while the mouse is over it. The result is also the state number passed to the skin,
// so the skin's states must be added in the order of these constants.
int CXButton::drawState() const {
    if (latched_) return kPressed;
    if (disabled_) return kDisabled;
    if (hot_ && pressed_) return kPressed;
    return hot_ ? kHot : kNormal;
}

void CXButton::Paint(HDC dc) {
    const RECT r = ClientRect();
    if (customDraw_) {
        customDraw_(*this, dc, r);
        return;
    }
    const int state = drawState();
    const int h = Height(r);
    DcState saved(dc);
    if (const CXBmpDraw* look = skin()) {
        FillRect(dc, &r, ParentBrush(hwnd(), dc));
        look->Draw(state, Width(r), dc, h > look->height() ? (h - look->height()) / 2 : 0);
    } else {
        FillSolid(dc, r, CColor::kDialogBackground);
        DrawFrameRect(dc, r, CColor::kButtonFrame);
    }
    const Text label = text();
    const int index = strip_ && image_ >= 0 ? strip_->IndexOf(image_) : -1;
    const bool imageShown = index >= 0;
    if (imageShown) {
        int x = label.empty() ? r.left + (Width(r) - 16) / 2 : r.left + 6;
        int y = (h - 16) / 2;
        if (state == kPressed) ++x, ++y;
        if (state == kDisabled) {
            strip_->DrawGreyed(index, dc, x, y);
        } else {
            strip_->Draw(index, dc, x, y);
        }
    }
    RECT textRect = r;
    if (imageShown) textRect.left += 16;
    if (state == kPressed) textRect.left += 2, textRect.top += 2;
    if (!label.empty()) {
        SelectObject(dc, ButtonFont(bold_).get());
        SetBkMode(dc, TRANSPARENT);
        COLORREF colour = CColor::kButtonText;
        if (skinColors_) {
            colour = state == kDisabled
                         ? CColor::kDisabledButtonText
                         : (textColor_ != kOwnColorNone ? textColor_ : CColor::kSkinnedButtonText);
        }
        ::SetTextColor(dc, colour);
        const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        RECT t = textRect;
        DrawTextW(dc, W(label), int(label.size()), &t, format);
        if (!skinColors_ && state == kHot) {
            OffsetRect(&t, 1, 0);
            DrawTextW(dc, W(label), int(label.size()), &t, format);
        }
    }
    if (GetFocus() == hwnd() || (!skinColors_ && state == kHot)) {
        const int inset = imageShown ? 10 : (strip_ ? 2 : 6);
        const int y = h / 2 + 7;
        FillSolid(dc, RECT{textRect.left + inset, y, r.right - 8, y + 1}, CColor::kFocusMark);
    }
}

void CXButton::Click() {
    const HWND target = notify_ ? notify_ : GetParent(hwnd());
    // Posted, not sent, so the owner's handler runs after this button has finished with the
    // current message. The window in notify_, if set, gets it instead of the parent.
    PostMessageW(target, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd()), 0), 0);
}

void CXButton::EndTracking() {
    const bool had = tracking_ || hot_ || pressed_;
    // The flags are cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back into
    // OnMessage; `had` remembers whether there was anything to repaint.
    tracking_ = hot_ = pressed_ = false;
    if (hwnd() && GetCapture() == hwnd()) ReleaseCapture();
    if (had) Repaint();
}

bool CXButton::OnReflected(UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
    if (msg != WM_DRAWITEM) return false;
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
    if (!item || item->hwndItem != hwnd()) return false;
    Paint(item->hDC);
    result = TRUE;
    return true;
}

LRESULT CXButton::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND: return 1;
        case WM_PAINT:
            PaintClientBuffered(hwnd(), [this](HDC dc, const RECT&) { Paint(dc); });
            return 0;
        case WM_MOUSEMOVE: {
            if (disabled_) return 0;
            if (!tracking_) {
                SetCapture(hwnd());
                tracking_ = hot_ = true;
                Repaint();
                return 0;
            }
            const RECT client = ClientRect();
            const bool inside = PtInRect(&client, PointFromLParam(lp)) != 0;
            if (!inside && !(wp & MK_LBUTTON)) {
                EndTracking();
                return 0;
            }
            if (inside != hot_) {
                hot_ = inside;
                Repaint();
            }
            return 0;
        }
        case WM_LBUTTONDOWN: {
            if (disabled_) return 0;
            if (!tracking_) {
                // Without a move first (a click that comes from the keyboard driver, say) we still
                // need the release, wherever it happens.
                SetCapture(hwnd());
                tracking_ = true;
            }
            const RECT client = ClientRect();
            hot_ = PtInRect(&client, PointFromLParam(lp)) != 0;
            pressed_ = true;
            Repaint();
            if (takesFocus_) SetFocus(hwnd());
            return 0;
        }
        case WM_LBUTTONUP: {
            if (disabled_) return 0;
            const RECT client = ClientRect();
            const bool click = pressed_ && PtInRect(&client, PointFromLParam(lp)) != 0;
            EndTracking();
            Repaint();
            if (click) Click();
            return 0;
        }
        case WM_LBUTTONDBLCLK: return 0;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lp) != hwnd()) {
                tracking_ = hot_ = pressed_ = false;
                Repaint();
            }
            return 0;
        case WM_GETDLGCODE: return DLGC_BUTTON | (wp == VK_RETURN ? DLGC_WANTMESSAGE : 0);
        case WM_KEYDOWN:
            if (wp == VK_RETURN || wp == VK_SPACE) {
                if (!disabled_ && !IsRepeat(lp)) Click();
                return 0;
            }
            break;
        case WM_KEYUP:
            if (wp == VK_SPACE) return 0;
            break;
        case WM_CHAR:
            if (wp == ' ' || wp == '\r') return 0;
            break;
        case WM_ENABLE:
            disabled_ = !wp;
            if (disabled_) EndTracking();
            Repaint();
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: Repaint(); break;
        case BM_SETSTYLE: return 0;  // the dialog manager would make it a system push button again
        case WM_GETOBJECT: return access_.OnGetObject(hwnd(), wp, lp, [&] { return Default(msg, wp, lp); });
        case WM_DESTROY: access_.Disconnect(); break;
        case WM_SETTEXT: {
            const LRESULT r = Default(msg, wp, lp);
            Repaint();
            return r;
        }
    }
    return Window::OnMessage(msg, wp, lp);
}

bool CXCheckBox::Create(HWND parent, const RECT& rect, int id, const Text& text, DWORD style) {
    if (!CreateControl(L"BUTTON", 0, style | WS_CHILD | BS_AUTOCHECKBOX, rect, parent, id, W(text)))
        return false;
    SetWindowFont(hwnd(), StockFont(DEFAULT_GUI_FONT));
    SetCheck();
    return true;
}

void CXCheckBox::SetCheck() {
    if (hwnd()) Send(BM_SETCHECK, value_ ? BST_CHECKED : BST_UNCHECKED);
}

bool CXCheckBox::OnReflected(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
    if (msg != WM_COMMAND || HIWORD(wp) != BN_CLICKED) return false;
    // The automatic style has already toggled the box when this notice comes, so the new state is
    // read, not worked out. The owner's message is posted after that and finds value_ up to date.
    value_ = Send(BM_GETCHECK) == BST_CHECKED ? 1 : 0;
    PostMessageW(GetParent(hwnd()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd()), BN_CLICKED), 0);
    result = 0;
    return true;
}

namespace {

// Group boxes, check boxes and push buttons share the class "Button", so the type bits must be
// checked too. A longer class name is cut to 15 characters and cannot match.
bool IsRadioButton(HWND hwnd) {
    wchar_t name[16] = {};
    GetClassNameW(hwnd, name, 16);
    if (lstrcmpiW(name, L"Button") != 0) return false;
    const LONG type = GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

}  // namespace

// Starts at the attached button and follows the sibling order up to the next WS_GROUP window; the
// first button may carry that style itself, hence the exception. Other controls in between are
// skipped without being counted, so value_ 1 checks the second radio button even with a label
// before it. A value of -1 clears them all.
void CXRadio::Write() {
    int count = 0;
    for (HWND h = hwnd(); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (h != hwnd() && (GetWindowLongW(h, GWL_STYLE) & WS_GROUP)) break;
        if (!IsRadioButton(h)) continue;
        SendMessageW(h, BM_SETCHECK, count == value_ ? BST_CHECKED : BST_UNCHECKED, 0);
        ++count;
    }
}

int CXRadio::Read() {
    int count = 0;
    value_ = -1;
    for (HWND h = hwnd(); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (h != hwnd() && (GetWindowLongW(h, GWL_STYLE) & WS_GROUP)) break;
        if (!IsRadioButton(h)) continue;
        // The first checked button wins, and with none checked the result stays -1. The numbering
        // has to match Write's, or a value would come back as another button.
        if (SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED && value_ < 0) value_ = count;
        ++count;
    }
    return value_;
}

}  // namespace lc
