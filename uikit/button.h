// The kit's push button, check box and radio group.
//
// CXButton is drawn entirely by the program: the kit's button skin (or a plain frame), an optional
// 16 x 16 image, hover and pressed looks and a green focus line. A click (press and release on the
// button, Enter while it has the focus, or Space) is posted to the notify window, or the parent,
// as WM_COMMAND(id, 0) with lParam 0. Pressing, moving off and releasing gives no click.
//
// CXCheckBox and CXRadio wrap the system's controls and keep their value in a member, so dialogs
// read and write values without asking the windows.
#pragma once

#include <functional>

#include "uikit/bmp_draw.h"
#include "uikit/image_list.h"
#include "util/text.h"
#include "win/accessible.h"
#include "win/window.h"

namespace lc {

class CXButton : public Window, private CXAccessibleSource {
public:
    static constexpr int kNormal = 0, kDisabled = 1, kHot = 2, kPressed = 3;
    static constexpr COLORREF kOwnColorNone = COLORREF(-1);
    // Replaces all drawing: the button, the device and its client rectangle.
    using DrawFunction = std::function<void(CXButton& button, HDC dc, const RECT& client)>;

    bool Create(HWND parent, const RECT& rect, int id, const Text& text = Text(),
                DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    bool Attach(HWND hwnd);
    bool AttachItem(HWND dialog, int id) { return Attach(GetDlgItem(dialog, id)); }

    // The image strip (or none), the image in it (-1: none) and the skin (or none: a plain frame).
    void SetLook(const CXImageList* strip, int image, const CXBmpDraw* skin);
    void SetText(const Text& text);
    Text text() const;
    void Enable(bool on);

    void SetLatched(bool on);  // forces the pressed look
    void SetNotifyWindow(HWND window) { notify_ = window; }
    void SetTakesFocus(bool on) { takesFocus_ = on; }
    void SetTextColor(COLORREF colour);  // kOwnColorNone: the kit's
    void SetBold(bool on);
    void SetSkinColors(bool on);  // off: the blue text of buttons without skin
    void SetCustomDrawing(DrawFunction draw);
    // What a screen reader calls the button (its tooltip text); none: its own text.
    void SetAccessibleName(const Text& name);
    // A button that switches something on and off: readers hear it pressed while on.
    void SetToggled(bool on);
    bool toggled() const { return toggled_; }
    // A button that stands for a page of a dialog: readers hear a page tab, selected while toggled.
    void SetReadAsPageTab(bool on) { pageTab_ = on; }

    int drawState() const;
    bool hot() const { return hot_; }
    bool pressed() const { return pressed_; }
    bool tracking() const { return tracking_; }
    bool latched() const { return latched_; }
    const CXBmpDraw* skin() const;

    // Draws the button as it is now into a device whose origin is the client's top-left corner.
    void Paint(HDC dc);

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

private:
    void MakeOwnerDrawn();
    void Click();
    void EndTracking();
    void Repaint() const {
        if (hwnd()) InvalidateRect(hwnd(), nullptr, FALSE);
    }
    // button_access.cpp
    HWND AccWindow() const override { return hwnd(); }
    bool AccDescribe(int child, CXAccElement& out) override;
    int AccFocus() override;
    bool AccDoDefaultAction(int child) override;

    const CXBmpDraw* skin_ = nullptr;
    bool skinSet_ = false;  // until set, the kit's default skin
    const CXImageList* strip_ = nullptr;
    int image_ = -1;
    bool tracking_ = false;
    bool hot_ = false;
    bool pressed_ = false;
    bool disabled_ = false;
    bool latched_ = false;
    HWND notify_ = nullptr;
    bool takesFocus_ = true;
    COLORREF textColor_ = kOwnColorNone;
    bool bold_ = false;
    bool skinColors_ = true;
    DrawFunction customDraw_;
    Text accessibleName_;
    bool toggled_ = false;
    bool pageTab_ = false;
    CXAccessibility access_{*this};
};

class CXCheckBox : public Window {
public:
    bool Create(HWND parent, const RECT& rect, int id, const Text& text,
                DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    bool Attach(HWND hwnd) { return Window::Attach(hwnd); }
    bool AttachItem(HWND dialog, int id) { return Attach(GetDlgItem(dialog, id)); }

    int value() const { return value_; }
    void SetValue(int value) { value_ = value; }
    // Puts the value into the window.
    void SetCheck();
    void SetCheck(int value) {
        value_ = value;
        SetCheck();
    }

protected:
    // A click stores the new state and posts WM_COMMAND(id, BN_CLICKED) with lParam 0 to the parent.
    bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

private:
    int value_ = 0;
};

// On the first radio button of a group (the one with WS_GROUP); the group runs up to the next
// control that starts a group, and only radio buttons count.
class CXRadio : public Window {
public:
    bool Attach(HWND hwnd) { return Window::Attach(hwnd); }
    bool AttachItem(HWND dialog, int id) { return Attach(GetDlgItem(dialog, id)); }

    int value() const { return value_; }
    void SetValue(int value) { value_ = value; }
    // Checks the button whose position in the group is the value, unchecks the others.
    void Write();
    // The value becomes the position of the checked button, or -1.
    int Read();

private:
    int value_ = -1;
};

}  // namespace lc
