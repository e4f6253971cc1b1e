/*
 * Presents a control and its parts to screen readers through IAccessible. CXAccessibility makes
 * one object when the window is first asked for its client object, and keeps a reference to it
 * until Disconnect. A reader's call is checked against the connection and the window, its child
 * argument becomes an id, and the control's CXAccessibleSource supplies the answer. Parts are
 * numbered from 1, while kAccSelf means the control itself. Readers may keep the object longer
 * than the control lives, so the control must disconnect it before its source goes away.
 */
#include "win/accessible.h"

#include <oleauto.h>

#include <algorithm>
#include <new>

#include "win/com.h"
#include "win/wtext.h"

namespace lc {
namespace {

// The selection as a reader takes it when more than one part is selected.
class CXAccEnum final : public ComObject<IEnumVARIANT> {
public:
    // Takes its own list of ids, so later changes of the selection do not affect a walk already
    // begun.
    explicit CXAccEnum(std::vector<int> ids, size_t at = 0)
        : ComObject(IID_IEnumVARIANT), ids_(std::move(ids)), at_(at) {}

    // Hands out up to `count` ids and moves on. S_FALSE tells that fewer were left: with three ids
    // and a count of 2, the first call gives two and S_OK, the second gives one and S_FALSE.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* out, ULONG* fetched) override {
        if (!out) return E_POINTER;
        ULONG n = 0;
        for (; n < count && at_ < ids_.size(); ++n, ++at_) {
            VariantInit(&out[n]);
            out[n].vt = VT_I4;
            out[n].lVal = ids_[at_];
        }
        // Callers may pass null when they do not need the number.
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        at_ = std::min(ids_.size(), at_ + size_t(count));
        return at_ < ids_.size() ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        at_ = 0;
        return S_OK;
    }
    // The copy starts at the current position and then moves independently.
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override {
        if (!out) return E_POINTER;
        *out = new (std::nothrow) CXAccEnum(ids_, at_);
        return *out ? S_OK : E_OUTOFMEMORY;
    }

private:
    std::vector<int> ids_;
    // Index of the next id to hand out; it equals ids_.size() once the list is used up.
    size_t at_;
};

// The length is passed explicitly, so the copy does not depend on a terminator. The receiver frees
// the string with SysFreeString; null means that memory ran out.
BSTR MakeBstr(const Text& text) {
    return SysAllocStringLen(W(text), UINT(text.size()));
}

}  // namespace

// The IAccessible that readers hold. It asks the control's source for everything, and nothing
// once the control has disconnected it.
class CXAccessibleObject final : public ComObject<IAccessible> {
public:
    CXAccessibleObject(CXAccessibleSource& source, HWND hwnd)
        : ComObject(IID_IAccessible, IID_IDispatch), source_(&source), hwnd_(hwnd) {}

    // Readers may still hold references, so the object stays but loses its source. Calls that need
    // it then return RPC_E_DISCONNECTED.
    void Disconnect() { source_ = nullptr; }

    // IDispatch: readers call the interface directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!Live()) return RPC_E_DISCONNECTED;
        // In this interface's hierarchy, the parent of a window's client object is the window
        // object of the same HWND, which the system can supply.
        return AccessibleObjectFromWindow(hwnd_, DWORD(OBJID_WINDOW), IID_IDispatch,
                                          reinterpret_cast<void**>(out));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* out) override {
        if (!out) return E_POINTER;
        *out = 0;
        if (!Live()) return RPC_E_DISCONNECTED;
        *out = source_->AccChildCount();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        int id = 0;
        if (const HRESULT hr = ChildId(child, id); hr != S_OK) return hr;
        // The control is not its own child, and the reader already holds its object.
        if (id == kAccSelf) return E_INVALIDARG;
        const HWND window = source_->AccChildWindow(id);
        if (!window) return S_FALSE;  // a simple part: the reader asks this object about it
        // A part with a window of its own answers through that window's client object.
        return AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), IID_IDispatch,
                                          reinterpret_cast<void**>(out));
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        return TextOf(child, out, &CXAccElement::name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        return TextOf(child, out, &CXAccElement::value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        return TextOf(child, out, &CXAccElement::description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        return NumberOf(child, out, &CXAccElement::role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        return NumberOf(child, out, &CXAccElement::state);
    }
    // Help is not offered: a live control answers S_FALSE with a null string, a disconnected one
    // reports that instead.
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* out) override {
        if (out) *out = nullptr;
        return Live() ? S_FALSE : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        if (file) *file = nullptr;
        if (topic) *topic = 0;
        return Live() ? S_FALSE : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
        return TextOf(child, out, &CXAccElement::shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        if (!Live()) return RPC_E_DISCONNECTED;
        // The source names the part with the focus; kAccNone becomes S_FALSE with an empty
        // VARIANT.
        const int focus = source_->AccFocus();
        if (focus == kAccNone) return S_FALSE;
        return Element(focus, out);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        if (!Live()) return RPC_E_DISCONNECTED;
        std::vector<int> selected;
        source_->AccSelection(selected);
        if (selected.empty()) return S_FALSE;
        // A single part is returned directly, and only two or more need an enumerator.
        if (selected.size() == 1) return Element(selected.front(), out);
        auto* list = new (std::nothrow) CXAccEnum(std::move(selected));
        if (!list) return E_OUTOFMEMORY;
        out->vt = VT_UNKNOWN;
        // The reference from `new` passes to the caller with the VARIANT, so it is not released
        // here.
        out->punkVal = list;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
        return TextOf(child, out, &CXAccElement::defaultAction);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        int id = 0;
        // ChildId also checks the connection, so source_ can be used without a further test below.
        if (const HRESULT hr = ChildId(child, id); hr != S_OK) return hr;
        return source_->AccSelect(id, flags) ? S_OK : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        // All four pointers are checked before any is written; the zeros set next are what the
        // caller sees if a later step fails.
        if (!left || !top || !width || !height) return E_POINTER;
        *left = *top = *width = *height = 0;
        // The rectangle is in screen coordinates and becomes a corner and a size: left 100 and
        // right 180 give a width of 80.
        CXAccElement e;
        if (const HRESULT hr = Describe(child, e); hr != S_OK) return hr;
        *left = e.screen.left;
        *top = e.screen.top;
        *width = e.screen.right - e.screen.left;
        *height = e.screen.bottom - e.screen.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long dir, VARIANT start, VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        int id = 0;
        if (const HRESULT hr = ChildId(start, id); hr != S_OK) return hr;
        const int to = source_->AccNavigate(id, dir);
        // Reaching no part, or the control itself, is reported as the end of the walk, with `out`
        // left empty.
        if (to == kAccNone || to == kAccSelf) return S_FALSE;
        return Element(to, out);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        if (!Live()) return RPC_E_DISCONNECTED;
        // The point is in screen coordinates. A hit on the control outside its parts comes back as
        // kAccSelf and is a valid answer, unlike kAccNone.
        const int hit = source_->AccHitTest(POINT{x, y});
        if (hit == kAccNone) return S_FALSE;
        return Element(hit, out);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        int id = 0;
        if (const HRESULT hr = ChildId(child, id); hr != S_OK) return hr;
        return source_->AccDoDefaultAction(id) ? S_OK : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Both tests are needed: the source is cleared by Disconnect, while the window may be
    // destroyed before that call comes.
    bool Live() const { return source_ && IsWindow(hwnd_); }

    // Turns a reader's child argument into an id, and is the common gate for calls that name a
    // part. On success the id is from 0 to the current child count; with three children, 4 is
    // refused. The count is asked for each time, so an id kept from a longer list can fail.
    HRESULT ChildId(const VARIANT& v, int& id) const {
        if (!Live()) return RPC_E_DISCONNECTED;
        // An empty VARIANT is accepted as the control itself.
        if (v.vt == VT_EMPTY) {
            id = kAccSelf;
            return S_OK;
        }
        if (v.vt != VT_I4) return E_INVALIDARG;
        id = int(v.lVal);
        if (id < 0 || id > source_->AccChildCount()) return E_INVALIDARG;
        return S_OK;
    }

    // Fetches the whole description even when the caller wants one field. Only S_OK means that `e`
    // may be used.
    HRESULT Describe(const VARIANT& child, CXAccElement& e) const {
        int id = 0;
        if (const HRESULT hr = ChildId(child, id); hr != S_OK) return hr;
        return source_->AccDescribe(id, e) ? S_OK : E_INVALIDARG;
    }

    // Shared by the text properties; the member pointer picks the field. `out` is null unless a
    // string is returned, and the caller owns that string.
    HRESULT TextOf(const VARIANT& child, BSTR* out, Text CXAccElement::*field) const {
        if (!out) return E_POINTER;
        *out = nullptr;
        CXAccElement e;
        if (const HRESULT hr = Describe(child, e); hr != S_OK) return hr;
        const Text& text = e.*field;
        // An empty text counts as a property the part does not have.
        if (text.empty()) return S_FALSE;
        *out = MakeBstr(text);
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT NumberOf(const VARIANT& child, VARIANT* out, long CXAccElement::*field) const {
        if (!out) return E_POINTER;
        VariantInit(out);
        CXAccElement e;
        if (const HRESULT hr = Describe(child, e); hr != S_OK) return hr;
        // Set only after Describe succeeds, so on failure the VARIANT stays empty.
        out->vt = VT_I4;
        out->lVal = e.*field;
        return S_OK;
    }

    // A part as a reader takes it: the window's object for a part that is a window, else its id.
    HRESULT Element(int id, VARIANT* out) const {
        // Callers have already checked the connection, so source_ is used directly. The control
        // itself goes out as its id, without asking for a child window.
        if (id != kAccSelf) {
            if (const HWND window = source_->AccChildWindow(id)) {
                IDispatch* object = nullptr;
                const HRESULT hr = AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), IID_IDispatch,
                                                              reinterpret_cast<void**>(&object));
                if (FAILED(hr)) return hr;
                out->vt = VT_DISPATCH;
                // The reference obtained above moves to the caller with the VARIANT.
                out->pdispVal = object;
                return S_OK;
            }
        }
        out->vt = VT_I4;
        out->lVal = id;
        return S_OK;
    }

    // Not owned; null once disconnected.
    CXAccessibleSource* source_;
    HWND hwnd_;
};

// ---- the source's defaults

int CXAccessibleSource::AccNavigate(int from, long dir) {
    // Parts are taken as one line in id order, so down and right both mean the next part, up and
    // left the one before. There is no wrapping: with three parts, next from 3 gives kAccNone.
    // First and last child are answered only from the control itself, which in turn has no
    // neighbours here.
    const int n = AccChildCount();
    switch (dir) {
        case NAVDIR_FIRSTCHILD: return from == kAccSelf && n > 0 ? 1 : kAccNone;
        case NAVDIR_LASTCHILD: return from == kAccSelf && n > 0 ? n : kAccNone;
        case NAVDIR_NEXT:
        case NAVDIR_DOWN:
        case NAVDIR_RIGHT: return from != kAccSelf && from < n ? from + 1 : kAccNone;
        case NAVDIR_PREVIOUS:
        case NAVDIR_UP:
        case NAVDIR_LEFT: return from != kAccSelf && from > 1 ? from - 1 : kAccNone;
    }
    return kAccNone;
}

int CXAccessibleSource::AccHitTest(POINT screen) {
    const RECT self = ScreenRect(AccWindow());
    // Points outside the window are settled first, so the parts are not described for them.
    if (!PtInRect(&self, screen)) return kAccNone;
    const int n = AccChildCount();
    for (int i = 1; i <= n; ++i) {
        CXAccElement e;
        // The lowest id wins where parts overlap, and a part the source cannot describe is passed
        // over.
        if (AccDescribe(i, e) && PtInRect(&e.screen, screen)) return i;
    }
    // Inside the window but on no part: the control itself is hit.
    return kAccSelf;
}

// ---- the control's side

LRESULT CXAccessibility::OnGetObject(HWND hwnd, WPARAM wp, LPARAM lp, const std::function<LRESULT()>& other) {
    // Only the low 32 bits carry the object id, hence the casts on both sides. Requests for other
    // objects go to `other`.
    if (LONG(lp) != LONG(OBJID_CLIENT) || !hwnd) return other();
    if (!object_) {
        // Made once and reused for later requests; it keeps this hwnd until Disconnect.
        object_ = new (std::nothrow) CXAccessibleObject(source_, hwnd);
        if (!object_) return other();
    }
    // The call takes its own reference for the reader, so the one in object_ stays with this
    // class. The window procedure must return this value as the message's result.
    return LresultFromObject(IID_IAccessible, wp, static_cast<IAccessible*>(object_));
}

void CXAccessibility::Disconnect() {
    if (!object_) return;
    // The source is cut off before the reference is given up, because a reader's reference may
    // keep the object alive after Release.
    object_->Disconnect();
    object_->Release();
    // Makes a second call harmless and lets a later request create a new object.
    object_ = nullptr;
}

// `child` uses the same numbering as the object, since readers ask it about the id they receive.
void CXAccessibility::Notify(DWORD event, HWND hwnd, int child) {
    if (hwnd) NotifyWinEvent(event, hwnd, OBJID_CLIENT, child);
}

// ---- helpers

std::vector<HWND> ShownChildWindows(HWND parent) {
    std::vector<HWND> children;
    // Direct children only, in Z order from the top. IsWindowVisible also looks at the ancestors,
    // so a hidden parent yields an empty list.
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (IsWindowVisible(c)) children.push_back(c);
    }
    return children;
}

HWND ShownChildWindow(HWND parent, int child) {
    if (!parent || child < 1) return nullptr;
    const std::vector<HWND> children = ShownChildWindows(parent);
    // Numbers start at 1, so child 1 is children[0]. They count shown windows only, so hiding one
    // moves those after it down by one.
    return size_t(child) <= children.size() ? children[size_t(child - 1)] : nullptr;
}

RECT ScreenRect(HWND hwnd) {
    // Stays all zero for a null window or a failed call; such an empty rectangle contains no
    // point.
    RECT r{};
    if (hwnd) GetWindowRect(hwnd, &r);
    return r;
}

// Fills in role, state and place only; the name and other texts are left as the caller had them.
void DescribeFocusableSelf(HWND hwnd, long role, CXAccElement& out) {
    out.role = role;
    out.state = STATE_SYSTEM_FOCUSABLE | (GetFocus() == hwnd ? STATE_SYSTEM_FOCUSED : 0);
    out.screen = ScreenRect(hwnd);
}

RECT ClientToScreenRect(HWND hwnd, RECT r) {
    // A RECT is laid out as two POINTs, so both corners are mapped in one call; a null target
    // window means the screen.
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace lc
