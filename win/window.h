// The thin Win32 layer's window object. A C++ object is bound to its window and receives every
// message through one virtual OnMessage; what it does not handle goes on to Default.
//
//   class CXThing : public Window {
//   protected:
//       LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override {
//           switch (msg) {
//           case WM_ERASEBKGND: return 1;
//           case WM_PAINT: Paint(); return 0;
//           }
//           return Window::OnMessage(msg, wp, lp);
//       }
//   };
//
// Three ways to bind:
// - Create: a window of one of our own classes (see RegisterWindowClass), bound at WM_NCCREATE
//   and found again through GWLP_USERDATA. Default is DefWindowProc.
// - CreateControl: a window of a system class (BUTTON, EDIT, ...), subclassed right after creation.
// - Attach / AttachItem: an existing window of this process, a template control most often,
//   subclassed by replacing its window procedure. Default passes the message to the control's own
//   procedure.
// The object behind a window is found without asking the window system (see FromHandle), which
// under Wine would be a server round trip for every message.
// Dialogs (win/dialog.h) are bound at WM_INITDIALOG by subclassing.
//
// A subclass is removed before the window is gone (at WM_NCDESTROY, or by Detach), and an object
// that dies before its window unbinds first, so no message ever reaches a dead object. A window
// made by Create or CreateControl is destroyed with its object; an attached one is only released.
#pragma once

#include <windows.h>

namespace lc {

class Window {
public:
    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND hwnd() const { return hwnd_; }

    // The default class: double clicks, arrow cursor, no background brush (windows paint all).
    static constexpr const wchar_t* kDefaultClass = L"LcWindow";
    // Registers a class whose procedure binds objects; registering a name twice is harmless.
    static bool RegisterWindowClass(const wchar_t* className, UINT classStyle, HCURSOR cursor = nullptr);

    bool Create(const wchar_t* className, DWORD exStyle, DWORD style, const RECT& rect, HWND parent,
                int id = 0, const wchar_t* text = L"");
    bool CreateControl(const wchar_t* systemClass, DWORD exStyle, DWORD style, const RECT& rect, HWND parent,
                       int id = 0, const wchar_t* text = L"");
    bool Attach(HWND hwnd);
    bool AttachItem(HWND dialog, int id) { return Attach(GetDlgItem(dialog, id)); }
    // Unbinds without destroying the window.
    void Detach();
    // Destroys the window (and so unbinds); nothing when there is none.
    void Destroy();

    // The object bound to a window of this thread, or null.
    static Window* FromHandle(HWND hwnd);

    // What runs when a message handler throws (running out of memory is the one expected case):
    // the message is dropped instead of the exception unwinding through the system's frames, which
    // would end the process. One handler for the program; none by default.
    using FaultHandler = void (*)(bool outOfMemory, void* context);
    static void SetFaultHandler(FaultHandler handler, void* context);

    // Runs before a message of this window or of one of its children is dispatched, from every
    // message loop of the program (see win/message_loop.h). True: handled, not dispatched.
    virtual bool PreTranslateMessage(MSG& msg);

    LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return SendMessageW(hwnd_, msg, wp, lp); }
    bool Post(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return PostMessageW(hwnd_, msg, wp, lp) != 0; }
    bool StartTimer(UINT_PTR id, UINT milliseconds) {
        return SetTimer(hwnd_, id, milliseconds, nullptr) != 0;
    }
    void StopTimer(UINT_PTR id) { KillTimer(hwnd_, id); }
    RECT ClientRect() const;
    RECT WindowRect() const;
    // Nothing while the window or a parent is hidden: a hidden window keeps no update region, and
    // under Wine asking would still be a server round trip. Showing it paints it whole.
    void Invalidate(bool erase = false) const {
        if (IsWindowVisible(hwnd_)) InvalidateRect(hwnd_, nullptr, erase);
    }

protected:
    virtual LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) { return Default(msg, wp, lp); }
    // The handling the window would have without this object; call it only for the message being
    // handled, from OnMessage.
    LRESULT Default(UINT msg, WPARAM wp, LPARAM lp);

    // A child control's own chance at the messages its parent receives about it (WM_CTLCOLOR*,
    // WM_DRAWITEM, WM_MEASUREITEM, WM_COMMAND, WM_NOTIFY, WM_HSCROLL, WM_VSCROLL), before the
    // parent's OnMessage. True: `result` is the answer and the parent does not see the message.
    virtual bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

    // Called once the window is gone (hwnd() is already null).
    virtual void OnDetached() {}

private:
    friend class Dialog;
    enum class Binding { kNone, kOwnClass, kSubclass };

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    bool Subclass(HWND hwnd);
    LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT DispatchToObject(UINT msg, WPARAM wp, LPARAM lp);
    void Unbind();

    HWND hwnd_ = nullptr;
    Binding binding_ = Binding::kNone;
    WNDPROC previousProc_ = nullptr;  // a subclassed window's own procedure
    bool ownsWindow_ = false;
};

// The owner-draw requests of a popup menu reach whichever window owns the menu; while a menu is
// tracked, its handler gets them first from every window of ours (null: none).
class MenuDrawHandler {
public:
    virtual ~MenuDrawHandler() = default;
    virtual bool OnMeasureItem(MEASUREITEMSTRUCT& item) = 0;
    virtual bool OnDrawItem(const DRAWITEMSTRUCT& item) = 0;
};
void SetMenuDrawHandler(MenuDrawHandler* handler);

// Small helpers used by every window.
inline int Width(const RECT& r) {
    return r.right - r.left;
}
inline int Height(const RECT& r) {
    return r.bottom - r.top;
}
// The rectangle of a dialog's control in the dialog's client coordinates; empty without the control.
RECT ChildRect(HWND dialog, int id);

inline POINT PointFromLParam(LPARAM lp) {
    return POINT{short(LOWORD(lp)), short(HIWORD(lp))};
}

// Moves a child window to `rect` (its parent's client coordinates) and redraws it, unless it is
// there already: under Wine every move is a server round trip and every redraw several.
void PlaceChild(HWND child, const RECT& rect);

}  // namespace lc
