#include "win/window.h"

#include <cwchar>
#include <new>
#include <unordered_map>

namespace lc {
namespace {

// Not owned: whoever sets a handler must set null again before that handler dies.
MenuDrawHandler* g_menuDrawHandler = nullptr;

// Every window of this thread that one of our objects is bound to. Under Wine, window properties
// (and so the common controls' subclassing) cost a server round trip per look-up, while this map
// and a window's own long values cost none: finding the object behind a window, which every
// message of a subclassed control and every reflected parent message does, stays in the process.
struct Bound {
    Window* object;    // null once the object let go while another subclass sat above ours
    WNDPROC previous;  // the procedure a subclassed window had before; null for our own classes
};
using BoundMap = std::unordered_map<HWND, Bound>;
// Never freed: windows may still hear messages while the thread or the program is ending.
thread_local BoundMap* t_bound = nullptr;

BoundMap& Bindings() {
    if (!t_bound) t_bound = new BoundMap;
    return *t_bound;
}

Bound* FindBound(HWND hwnd) {
    BoundMap& map = Bindings();
    const auto it = map.find(hwnd);
    return it == map.end() ? nullptr : &it->second;
}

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

void PlaceChild(HWND child, const RECT& rect) {
    if (!child) return;
    RECT now{};
    GetWindowRect(child, &now);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&now), 2);
    if (EqualRect(&now, &rect)) return;
    MoveWindow(child, rect.left, rect.top, Width(rect), Height(rect), TRUE);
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
    // Its messages arrive on the thread that made it, whose binding map this must be.
    if (GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) return false;
    if (Bound* kept = FindBound(hwnd)) {
        // Still in the window's chain from an earlier binding: take its place again.
        if (kept->object || !kept->previous) return false;
        kept->object = this;
        previousProc_ = kept->previous;
    } else {
        const auto previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::SubclassProc)));
        if (!previous) return false;
        Bindings()[hwnd] = Bound{this, previous};
        previousProc_ = previous;
    }
    hwnd_ = hwnd;
    binding_ = Binding::kSubclass;
    return true;
}

void Window::Unbind() {
    if (!hwnd_) return;
    if (binding_ == Binding::kSubclass) {
        Bound* bound = FindBound(hwnd_);
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd_, GWLP_WNDPROC)) == &Window::SubclassProc) {
            SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc_));
            Bindings().erase(hwnd_);
        } else if (bound) {
            // Another subclass came after ours: ours stays in the chain and passes everything on.
            bound->object = nullptr;
        }
        // Dialogs also keep their object in GWLP_USERDATA.
        if (GetWindowLongPtrW(hwnd_, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this)) {
            SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        }
    } else if (binding_ == Binding::kOwnClass) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        Bindings().erase(hwnd_);
    }
    hwnd_ = nullptr;
    previousProc_ = nullptr;
    binding_ = Binding::kNone;
}

Window* Window::FromHandle(HWND hwnd) {
    const Bound* bound = hwnd ? FindBound(hwnd) : nullptr;
    return bound ? bound->object : nullptr;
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
        case Binding::kSubclass: return CallWindowProcW(previousProc_, hwnd_, msg, wp, lp);
        case Binding::kNone: break;
    }
    return 0;
}

namespace {

Window::FaultHandler g_faultHandler = nullptr;
void* g_faultContext = nullptr;
bool g_inFault = false;

void Fault(bool outOfMemory) {
    // A handler that fails again while it reports is not entered a second time.
    if (!g_faultHandler || g_inFault) return;
    g_inFault = true;
    try {
        g_faultHandler(outOfMemory, g_faultContext);
    } catch (...) {
    }
    g_inFault = false;
}

}  // namespace

void Window::SetFaultHandler(FaultHandler handler, void* context) {
    g_faultHandler = handler;
    g_faultContext = context;
}

LRESULT Window::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
    try {
        return DispatchToObject(msg, wp, lp);
    } catch (const std::bad_alloc&) {
        Fault(true);
    } catch (...) {
        Fault(false);
    }
    return 0;
}

LRESULT Window::DispatchToObject(UINT msg, WPARAM wp, LPARAM lp) {
    if (RouteMenuDraw(msg, lp)) return TRUE;
    if (const HWND target = ReflectTarget(hwnd_, msg, wp, lp)) {
        Window* child = FromHandle(target);
        LRESULT result = 0;
        if (child && child != this && child->OnReflected(msg, wp, lp, result)) return result;
    }
    return OnMessage(msg, wp, lp);
}

LRESULT CALLBACK Window::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Window* self = nullptr;
    if (msg == WM_NCCREATE) {
        self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        if (self) {
            self->hwnd_ = hwnd;
            self->binding_ = Binding::kOwnClass;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            Bindings()[hwnd] = Bound{self, nullptr};
        }
    } else {
        self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        // The last message: the object lets go first, so nothing after this can reach it. The
        // window is going, so its user data is left as it is.
        const LRESULT result = DefWindowProcW(hwnd, msg, wp, lp);
        Bindings().erase(hwnd);
        self->hwnd_ = nullptr;
        self->binding_ = Binding::kNone;
        self->ownsWindow_ = false;
        self->OnDetached();
        return result;
    }
    return self->Dispatch(msg, wp, lp);
}

LRESULT CALLBACK Window::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    const Bound* bound = FindBound(hwnd);
    if (!bound) return DefWindowProcW(hwnd, msg, wp, lp);  // cannot happen: we are in its chain
    Window* self = bound->object;
    const WNDPROC previous = bound->previous;
    if (msg == WM_NCDESTROY) {
        // The object lets go first; the control's own procedure still sees its last message,
        // whatever the object would have done with it. The window is going, so the procedure is
        // not put back.
        if (self) {
            FindBound(hwnd)->object = nullptr;
            self->hwnd_ = nullptr;
            self->binding_ = Binding::kNone;
            self->previousProc_ = nullptr;
            self->ownsWindow_ = false;
        }
        const LRESULT result = CallWindowProcW(previous, hwnd, msg, wp, lp);
        Bindings().erase(hwnd);
        if (self) self->OnDetached();
        return result;
    }
    if (!self) return CallWindowProcW(previous, hwnd, msg, wp, lp);
    return self->Dispatch(msg, wp, lp);
}

}  // namespace lc
