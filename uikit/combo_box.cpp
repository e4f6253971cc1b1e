#include "uikit/combo_box.h"

#include "uikit/kit.h"
#include "uikit/look.h"
#include "win/wtext.h"

namespace lc {

bool CXComboBox::Create(HWND parent, const RECT& rect, int id, DWORD style) {
    if (!CreateControl(L"COMBOBOX", 0, style | WS_CHILD, rect, parent, id)) return false;
    SetWindowFont(hwnd(), StockFont(DEFAULT_GUI_FONT));
    return true;
}

int CXComboBox::AddEntry(const std::string& text, int value) {
    return AddEntry(Widen(text), value);
}

int CXComboBox::AddEntry(const Text& wide, int value) {
    const LRESULT index = Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(wide)));
    // CB_ERR and CB_ERRSPACE are both negative and both become -1.
    if (index < 0) return -1;
    Send(CB_SETITEMDATA, WPARAM(index), LPARAM(value));
    return int(index);
}

// With duplicate values the lowest index wins. CB_SETCURSEL sends no CBN_SELCHANGE, so the members
// have to be updated here.
int CXComboBox::SelectByValue(int value) {
    const int count = int(Send(CB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        if (int(Send(CB_GETITEMDATA, WPARAM(i))) == value) {
            Send(CB_SETCURSEL, WPARAM(i));
            StoreSelection();
            return i;
        }
    }
    Send(CB_SETCURSEL, WPARAM(-1));
    value_ = 0;
    text_.clear();
    return -1;
}

// Asks the control, not the member. An entry whose own value is -1 can't be told from no
// selection.
int CXComboBox::SelectedValue() const {
    const LRESULT index = hwnd() ? Send(CB_GETCURSEL) : CB_ERR;
    return index < 0 ? -1 : int(Send(CB_GETITEMDATA, WPARAM(index)));
}

void CXComboBox::StoreSelection() {
    const LRESULT index = Send(CB_GETCURSEL);
    if (index < 0) {
        value_ = 0;
        text_.clear();
        return;
    }
    value_ = int(Send(CB_GETITEMDATA, WPARAM(index)));
    const LRESULT length = Send(CB_GETLBTEXTLEN, WPARAM(index));
    // The length excludes the terminator: 5 characters need a buffer of 6. A failed query gives a
    // buffer of one and an empty text.
    std::wstring buffer(size_t(length > 0 ? length : 0) + 1, L'\0');
    Send(CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(buffer.data()));
    text_ = Narrow(FromW(buffer.c_str()));
}

LRESULT CXComboBox::Colour(HDC dc) const {
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, CColor::kEditBackground);
    return LRESULT(Kit().colors().editBrush());
}

bool CXComboBox::OnReflected(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
    switch (msg) {
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSTATIC: result = Colour(reinterpret_cast<HDC>(wp)); return true;
        case WM_COMMAND:
            if (HIWORD(wp) == CBN_SELCHANGE) {
                // Stored before posting, so the parent already finds the new value when the
                // message arrives.
                StoreSelection();
                PostMessageW(GetParent(hwnd()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd()), CBN_SELCHANGE),
                             0);
                result = 0;
                return true;
            }
            break;
    }
    return false;
}

LRESULT CXComboBox::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        // The drop-down list asks the box itself.
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSTATIC: return Colour(reinterpret_cast<HDC>(wp));
        case WM_PAINT: {
            const LRESULT r = Default(msg, wp, lp);
            // The frame goes on top of the finished default painting, which would otherwise cover
            // it.
            ClientDC dc(hwnd());
            RECT client = ClientRect();
            DrawFocusFrame(dc.dc(), client, hwnd());
            return r;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            const LRESULT r = Default(msg, wp, lp);
            Invalidate();
            return r;
        }
    }
    return Window::OnMessage(msg, wp, lp);
}

}  // namespace lc
