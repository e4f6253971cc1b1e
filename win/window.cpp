/*
 * Binds C++ objects to window handles and routes each window's messages to them. Windows of our
 * own classes arrive through Proc and find their object in GWLP_USERDATA; subclassed ones arrive
 * through SubclassProc, which carries the object as its reference data. Both pass messages to
 * Dispatch, which offers them to the menu handler, then to the child control concerned, then to
 * OnMessage. WM_NCDESTROY goes round Dispatch and ends the binding. The handle, the kind of
 * binding and the ownership flag decide together what Default, Unbind and the destructor do.
 */
#include "win/window.h"

#include <commctrl.h>

#include <cwchar>

namespace lc {
namespace {

constexpr UINT_PTR kSubclassId = 0x4C43;  // one subclass of ours per window
// Not owned: whoever sets a handler must set null again before that handler dies.
MenuDrawHandler* g_menuDrawHandler = nullptr;

HINSTANCE ProgramInstance() {
    return GetModuleHandleW(nullptr);
}

// The control a parent's message is about, or null when there is none.
HWND ReflectTarget(HWND self, UINT msg, WPARAM, LPARAM lp) {
    switch (msg) {
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        case WM_COMMAND:
        case WM_HSCROLL:
        // Null for menu and accelerator commands and for a window's own scroll bars, so those go
        // straight to OnMessage.
        case WM_VSCROLL: return reinterpret_cast<HWND>(lp);
        case WM_NOTIFY: return lp ? reinterpret_cast<const NMHDR*>(lp)->hwndFrom : nullptr;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
            return item && item->CtlType != ODT_MENU ? item->hwndItem : nullptr;
        }
        case WM_MEASUREITEM: {
            const auto* item = reinterpret_cast<const MEASUREITEMSTRUCT*>(lp);
            // This structure carries no window handle, only the control's id, so the control is
            // looked up among the window's children.
            return item && item->CtlType != ODT_MENU ? GetDlgItem(self, int(item->CtlID)) : nullptr;
        }
    }
    return nullptr;
}

// False when the handler declines or the request is not about a menu; the message then takes its
// normal way through Dispatch.
bool RouteMenuDraw(UINT msg, LPARAM lp) {
    if (!g_menuDrawHandler || !lp) return false;
    if (msg == WM_MEASUREITEM) {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
        return item->CtlType == ODT_MENU && g_menuDrawHandler->OnMeasureItem(*item);
    }
    if (msg == WM_DRAWITEM) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        return item->CtlType == ODT_MENU && g_menuDrawHandler->OnDrawItem(*item);
    }
    return false;
}

}  // namespace

void SetMenuDrawHandler(MenuDrawHandler* handler) {
    g_menuDrawHandler = handler;
}

Window::~Window() {
    if (!hwnd_) return;
    // Unbind clears the handle, so both values are saved first. Unbinding has to precede
    // DestroyWindow: the derived part of the object is already gone, and the messages of the
    // destruction must not reach its overrides. OnDetached is therefore not called on this path.
    const HWND hwnd = hwnd_;
    const bool owns = ownsWindow_;
    Unbind();
    if (owns) DestroyWindow(hwnd);
}

RECT ChildRect(HWND dialog, int id) {
    RECT r{};
    const HWND child = GetDlgItem(dialog, id);
    if (!child) return r;
    GetWindowRect(child, &r);
    // A RECT is passed as its two corner points; the null window stands for the screen.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool Window::RegisterWindowClass(const wchar_t* className, UINT classStyle, HCURSOR cursor) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // A name that is already registered keeps its first style and cursor; the arguments of this
    // call are then ignored.
    if (GetClassInfoExW(ProgramInstance(), className, &wc)) return true;
    wc.style = classStyle;
    wc.lpfnWndProc = &Window::Proc;
    wc.hInstance = ProgramInstance();
    wc.hCursor = cursor ? cursor : LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.lpszClassName = className;
    return RegisterClassExW(&wc) != 0;
}

bool Window::Create(const wchar_t* className, DWORD exStyle, DWORD style, const RECT& rect, HWND parent,
                    int id, const wchar_t* text) {
    if (hwnd_) return false;
    // Only the default class is registered on demand. For another class, RegisterWindowClass must
    // have run before, so that its procedure is Proc.
    if (std::wcscmp(className, kDefaultClass) == 0 && !RegisterWindowClass(kDefaultClass, CS_DBLCLKS)) {
        return false;
    }
    // The menu argument of CreateWindowExW carries the control id for a child window. Other
    // windows get no menu, and their id is dropped.
    const HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(INT_PTR(id)) : nullptr;
    const HWND hwnd = CreateWindowExW(exStyle, className, text, style, rect.left, rect.top, Width(rect),
                                      Height(rect), parent, menu, ProgramInstance(), this);
    // Proc sets the handle during WM_NCCREATE, inside the call above. A mismatch means that the
    // window was never bound to this object or is already gone.
    if (!hwnd || hwnd_ != hwnd) return false;
    ownsWindow_ = true;
    return true;
}

bool Window::CreateControl(const wchar_t* systemClass, DWORD exStyle, DWORD style, const RECT& rect,
                           HWND parent, int id, const wchar_t* text) {
    if (hwnd_) return false;
    const HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(INT_PTR(id)) : nullptr;
    const HWND hwnd = CreateWindowExW(exStyle, systemClass, text, style, rect.left, rect.top, Width(rect),
                                      Height(rect), parent, menu, ProgramInstance(), nullptr);
    if (!hwnd) return false;
    // The control's creation is over by now, so OnMessage does not see WM_NCCREATE or WM_CREATE
    // here, unlike with Create.
    if (!Subclass(hwnd)) {
        DestroyWindow(hwnd);
        return false;
    }
    ownsWindow_ = true;
    return true;
}

bool Window::Attach(HWND hwnd) {
    // A window takes one object only: a second SetWindowSubclass with the same procedure and id
    // would just replace the reference data and cut off the first object.
    if (hwnd_ || !hwnd || FromHandle(hwnd)) return false;
    ownsWindow_ = false;
    return Subclass(hwnd);
}

// After this the window lives on, and the destructor finds no handle to destroy.
void Window::Detach() {
    Unbind();
    ownsWindow_ = false;
}

void Window::Destroy() {
    // The handle is not cleared here: WM_NCDESTROY arrives during this call, and its handling
    // unbinds the object.
    if (hwnd_) DestroyWindow(hwnd_);
}

bool Window::Subclass(HWND hwnd) {
    // SetWindowSubclass works only on the thread that owns the window. The members are set after
    // it succeeds, so a failure leaves the object unbound.
    if (!SetWindowSubclass(hwnd, &Window::SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) {
        return false;
    }
    hwnd_ = hwnd;
    binding_ = Binding::kSubclass;
    return true;
}

// Leaves the ownership flag alone; callers reset it or save it beforehand. A second call does
// nothing.
void Window::Unbind() {
    if (!hwnd_) return;
    if (binding_ == Binding::kSubclass) {
        RemoveWindowSubclass(hwnd_, &Window::SubclassProc, kSubclassId);
        // Dialogs also keep their object in GWLP_USERDATA.
        if (GetWindowLongPtrW(hwnd_, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this)) {
            SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        }
    } else if (binding_ == Binding::kOwnClass) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    }
    hwnd_ = nullptr;
    binding_ = Binding::kNone;
}

Window* Window::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    DWORD process = 0;
    // A dead handle gives 0 here, and a pointer kept by a window of another process would mean
    // nothing in this one.
    if (!GetWindowThreadProcessId(hwnd, &process) || process != GetCurrentProcessId()) return nullptr;
    DWORD_PTR data = 0;
    if (GetWindowSubclass(hwnd, &Window::SubclassProc, kSubclassId, &data)) {
        return reinterpret_cast<Window*>(data);
    }
    // Windows of other classes may keep anything in GWLP_USERDATA, so the slot is read as an
    // object only when the class procedure is ours.
    if (reinterpret_cast<WNDPROC>(GetClassLongPtrW(hwnd, GCLP_WNDPROC)) == &Window::Proc) {
        return reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    return nullptr;
}

bool Window::PreTranslateMessage(MSG&) {
    return false;
}

bool Window::OnReflected(UINT, WPARAM, LPARAM, LRESULT&) {
    return false;
}

RECT Window::ClientRect() const {
    RECT r{};
    if (hwnd_) GetClientRect(hwnd_, &r);
    return r;
}

RECT Window::WindowRect() const {
    RECT r{};
    if (hwnd_) GetWindowRect(hwnd_, &r);
    return r;
}

LRESULT Window::Default(UINT msg, WPARAM wp, LPARAM lp) {
    switch (binding_) {
        case Binding::kOwnClass: return DefWindowProcW(hwnd_, msg, wp, lp);
        case Binding::kSubclass: return DefSubclassProc(hwnd_, msg, wp, lp);
        // Reached when a handler has detached the object or destroyed the window and then still
        // calls Default.
        case Binding::kNone: break;
    }
    return 0;
}

LRESULT Window::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
    // TRUE tells the system that the measure or draw request was processed.
    if (RouteMenuDraw(msg, lp)) return TRUE;
    if (const HWND target = ReflectTarget(hwnd_, msg, wp, lp)) {
        Window* child = FromHandle(target);
        LRESULT result = 0;
        // The sender can be this very window, as with WM_CTLCOLORDLG, which names the dialog
        // itself; it must not reflect to itself.
        if (child && child != this && child->OnReflected(msg, wp, lp, result)) return result;
    }
    return OnMessage(msg, wp, lp);
}

LRESULT CALLBACK Window::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Window* self = nullptr;
    if (msg == WM_NCCREATE) {
        // The pointer that Create passed as the last argument of CreateWindowExW.
        self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        if (self) {
            self->hwnd_ = hwnd;
            self->binding_ = Binding::kOwnClass;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    } else {
        self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    // Some windows get messages such as WM_GETMINMAXINFO before WM_NCCREATE, while the slot is
    // still empty; an unbound window also ends up here.
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        // The last message: the object lets go first, so nothing after this can reach it.
        const LRESULT result = DefWindowProcW(hwnd, msg, wp, lp);
        self->Unbind();
        self->ownsWindow_ = false;
        // Nothing touches the object after this call, and the result is already in a local.
        self->OnDetached();
        return result;
    }
    return self->Dispatch(msg, wp, lp);
}

LRESULT CALLBACK Window::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
    Window* self = reinterpret_cast<Window*>(data);
    if (msg == WM_NCDESTROY) {
        // Removing the subclass inside its own procedure is allowed; the control's own procedure
        // still sees its last message, whatever the object would have done with it.
        self->Unbind();
        self->ownsWindow_ = false;
        // The handle comes from the parameter, as the member is already null.
        const LRESULT result = DefSubclassProc(hwnd, msg, wp, lp);
        self->OnDetached();
        return result;
    }
    return self->Dispatch(msg, wp, lp);
}

}  // namespace lc
