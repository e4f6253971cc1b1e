// What a screen reader reads of the controls we draw ourselves. The system knows nothing of our
// rows, tabs and buttons, so each such control answers WM_GETOBJECT with an accessible object
// (IAccessible) over a small interface it implements: the role, name, value, state and place of
// itself (child 0) and of its parts (children 1..n), which part has the focus and which are
// selected, navigation and a default action. A part may also be a window of its own (a panel's
// tree): its accessible object is then the child.
//
//   class CXThing : public Window, private CXAccessibleSource {
//       CXAccessibility access_{*this};
//       LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override {
//           if (msg == WM_GETOBJECT) return access_.OnGetObject(hwnd(), wp, lp, [&] { return Default(msg, wp, lp); });
//           ...
//       }
//   };
//
// The object may be held by a screen reader longer than the control lives: the control's
// CXAccessibility disconnects it when it goes, and the object then answers every call with
// RPC_E_DISCONNECTED.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <functional>
#include <vector>

#include "util/text.h"

namespace lc {

// One element of a control: the control itself or one of its parts.
struct CXAccElement {
    long role = ROLE_SYSTEM_CLIENT;
    long state = 0;
    Text name;
    Text value;
    Text description;
    Text defaultAction;
    Text shortcut;
    RECT screen{};  // where it is on the screen; empty when it is not shown
};

// Child ids: 0 is the control itself, parts count from 1. kAccNone: no element.
constexpr int kAccSelf = CHILDID_SELF;
constexpr int kAccNone = -1;

class CXAccessibleSource {
public:
    virtual ~CXAccessibleSource() = default;
    // The parts, numbered 1..n.
    virtual int AccChildCount() { return 0; }
    // False when there is no such element (a part that went since the reader asked).
    virtual bool AccDescribe(int child, CXAccElement& out) = 0;
    // A part that is a window of its own; none for a simple part.
    virtual HWND AccChildWindow(int /*child*/) { return nullptr; }
    // The element with the keyboard focus: a part, kAccSelf, or kAccNone when the focus is elsewhere.
    virtual int AccFocus() { return kAccNone; }
    virtual void AccSelection(std::vector<int>& /*children*/) {}
    // The element in direction `dir` (NAVDIR_*) from `from`, or kAccNone. The base walks the parts
    // in their order.
    virtual int AccNavigate(int from, long dir);
    // The element at a screen point, kAccSelf inside the control but on no part, kAccNone outside.
    // The base looks through the parts' rectangles.
    virtual int AccHitTest(POINT screen);
    virtual bool AccDoDefaultAction(int /*child*/) { return false; }
    // SELFLAG_* on a part (focus it, select it).
    virtual bool AccSelect(int /*child*/, long /*flags*/) { return false; }

protected:
    // The window the elements belong to (for the self element's place and the hit test).
    virtual HWND AccWindow() const = 0;
};

class CXAccessibleObject;

// The accessible object of one control, made when a reader first asks for it.
class CXAccessibility {
public:
    explicit CXAccessibility(CXAccessibleSource& source) : source_(source) {}
    ~CXAccessibility() { Disconnect(); }
    CXAccessibility(const CXAccessibility&) = delete;
    CXAccessibility& operator=(const CXAccessibility&) = delete;

    // The answer to WM_GETOBJECT: the object for OBJID_CLIENT, `other` for any other request.
    LRESULT OnGetObject(HWND hwnd, WPARAM wp, LPARAM lp, const std::function<LRESULT()>& other);
    // The control goes (or its window): a reader's object answers nothing from now on.
    void Disconnect();

    // Tells readers of a change of an element (EVENT_OBJECT_FOCUS, ..._SELECTION, ..._STATECHANGE).
    static void Notify(DWORD event, HWND hwnd, int child);

private:
    CXAccessibleSource& source_;
    CXAccessibleObject* object_ = nullptr;
};

// The direct child windows of a window that are shown, in their order (for controls whose parts
// are windows).
std::vector<HWND> ShownChildWindows(HWND parent);
// The child-th of them (from 1), or none.
HWND ShownChildWindow(HWND parent, int child);
// A window's rectangle on the screen.
RECT ScreenRect(HWND hwnd);
// The control itself as a focusable element of `role`: its place, and focused when it has the focus.
void DescribeFocusableSelf(HWND hwnd, long role, CXAccElement& out);
// A rectangle of the window's client area on the screen.
RECT ClientToScreenRect(HWND hwnd, RECT r);

}  // namespace lc
