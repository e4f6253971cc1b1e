/*
 * Carries data into and out of the program by OLE drag and drop. Going out, record text is copied
 * into a global-memory block, which a data object owns and offers while DoDragDrop runs. Coming
 * in, a registered drop target classifies the data once on entry, asks the window's handler at
 * each move whether it could drop there, and reads the data into a DropData before handing it
 * over. The target keeps the kind from the entry and the keys from the last move, so a drop
 * depends on the calls before it.
 */
#include "workspace/ole_drag.h"

#include <shellapi.h>
#include <shlobj.h>

#include <cstring>

#include "win/com.h"
#include "win/wtext.h"

namespace lc {

// Windows gives the same number for the same name to every program in the session, so a drag
// between two running instances is recognised as own data.
CLIPFORMAT OwnClipboardFormat() {
    static const CLIPFORMAT format = CLIPFORMAT(RegisterClipboardFormatW(L"XLinkcellar"));
    return format;
}

// With copy and move allowed, own data without Ctrl moves and with Ctrl copies. If own data should
// move but the source allows only a copy, it is copied. The reverse does not happen: where a copy
// is wanted and only a move is allowed, the result is DROPEFFECT_NONE.
DWORD AcceptedEffect(int kind, DWORD keyState, DWORD allowed) {
    DWORD wanted = DROPEFFECT_COPY;
    if (kind == DK_OWN && !(keyState & MK_CONTROL)) wanted = DROPEFFECT_MOVE;
    if (allowed & wanted) return wanted;
    return (allowed & DROPEFFECT_COPY) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

HGLOBAL GlobalCopy(const void* bytes, size_t size) {
    // A movable block of size zero is created discarded and cannot be locked, so empty input still
    // gets one byte.
    GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, size ? size : 1));
    void* p = block ? GlobalLock(block.get()) : nullptr;
    if (!p) return nullptr;
    if (size) std::memcpy(p, bytes, size);
    GlobalUnlock(block.get());
    // Ownership passes to the caller, who must free the block or hand it to something that does.
    return block.Release();
}

namespace {

FORMATETC FormatOf(CLIPFORMAT format) {
    return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

// QueryGetData only asks whether the format is available; the source does not have to produce the
// data yet.
bool Offers(IDataObject* data, CLIPFORMAT format) {
    FORMATETC f = FormatOf(format);
    return data->QueryGetData(&f) == S_OK;
}

// The bytes of a global-memory block and its size, locked while the object lives.
class LockedMedium {
public:
    LockedMedium(IDataObject* data, CLIPFORMAT format) {
        FORMATETC f = FormatOf(format);
        if (data->GetData(&f, &medium_) != S_OK) return;
        // Set before the medium's type is checked, so that a medium of an unexpected type is still
        // released by the destructor.
        got_ = true;
        if (medium_.tymed != TYMED_HGLOBAL || !medium_.hGlobal) return;
        bytes_ = GlobalLock(medium_.hGlobal);
        if (bytes_) size_ = GlobalSize(medium_.hGlobal);
    }
    ~LockedMedium() {
        // The lock has to go first, because ReleaseStgMedium may free the block.
        if (bytes_) GlobalUnlock(medium_.hGlobal);
        if (got_) ReleaseStgMedium(&medium_);
    }
    LockedMedium(const LockedMedium&) = delete;
    LockedMedium& operator=(const LockedMedium&) = delete;
    const void* bytes() const { return bytes_; }
    size_t size() const { return size_; }
    // For calls that want the handle itself rather than the locked bytes, such as DragQueryFileW.
    // It stays owned by this object.
    HGLOBAL global() const { return got_ && medium_.tymed == TYMED_HGLOBAL ? medium_.hGlobal : nullptr; }

private:
    STGMEDIUM medium_{};
    bool got_ = false;
    const void* bytes_ = nullptr;
    size_t size_ = 0;
};

// The UTF-16 units of a block up to its first zero unit.
size_t UnitsBeforeZero(const void* bytes, size_t size) {
    // An odd last byte is ignored: 7 bytes make 3 units. For the bytes 41 00 42 00 00 00 the loop
    // stops at i = 2, giving two units; without a zero unit all of them count.
    const size_t units = size / 2;
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < units; ++i)
        if (p[2 * i] == 0 && p[2 * i + 1] == 0) return i;
    return units;
}

// ---- the data object and the drop source of an outgoing drag

class DataObject final : public ComObject<IDataObject> {
public:
    explicit DataObject(std::vector<std::pair<CLIPFORMAT, HGLOBAL>> blocks)
        : ComObject(IID_IDataObject), blocks_(std::move(blocks)) {}
    // The blocks must stay valid until the last reference is released, as a receiver may ask for
    // them repeatedly.
    ~DataObject() {
        for (auto& b : blocks_) GlobalFree(b.second);
    }


    // Each request gets its own copy. With pUnkForRelease null the receiver frees that copy
    // through ReleaseStgMedium, while the block held here stays for the next request.
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* f, STGMEDIUM* medium) override {
        const HGLOBAL block = Find(f);
        if (!block) return DV_E_FORMATETC;
        const size_t size = GlobalSize(block);
        const void* p = GlobalLock(block);
        if (!p) return E_OUTOFMEMORY;
        const HGLOBAL copy = GlobalCopy(p, size);
        GlobalUnlock(block);
        if (!copy) return E_OUTOFMEMORY;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = copy;
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* f) override { return Find(f) ? S_OK : DV_E_FORMATETC; }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (out) out->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    // Only reading is enumerated, since SetData is not supported. The shell's enumerator copies
    // the array, so the local vector may go out of scope.
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
        if (direction != DATADIR_GET) return E_NOTIMPL;
        std::vector<FORMATETC> formats;
        for (const auto& b : blocks_) formats.push_back(FormatOf(b.first));
        return SHCreateStdEnumFmtEtc(UINT(formats.size()), formats.data(), out);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    // tymed is a set of flags, so a caller that accepts several media matches as long as global
    // memory is among them. If a format was given twice, the first block is found.
    HGLOBAL Find(const FORMATETC* f) const {
        if (!f || !(f->tymed & TYMED_HGLOBAL) || f->dwAspect != DVASPECT_CONTENT) return nullptr;
        for (const auto& b : blocks_)
            if (b.first == f->cfFormat) return b.second;
        return nullptr;
    }

    std::vector<std::pair<CLIPFORMAT, HGLOBAL>> blocks_;
};

class DropSource final : public ComObject<IDropSource> {
public:
    DropSource() : ComObject(IID_IDropSource) {}
    // Escape is tested first and so wins over a button released at the same moment. Only the left
    // button keeps the drag going.
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
        if (escape) return DRAGDROP_S_CANCEL;
        if (!(keys & MK_LBUTTON)) return DRAGDROP_S_DROP;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

// ---- the drop target

class DropTarget final : public ComObject<IDropTarget> {
public:
    DropTarget(HWND window, CXDropHandler* handler)
        : ComObject(IID_IDropTarget), window_(window), handler_(handler) {}


    // The window is gone: later calls the platform still makes do nothing.
    void Detach() { handler_ = nullptr; }

    // DragOver is not given the data object, so the kind is worked out here and kept. No effect is
    // offered until DragOver has asked the handler about a position.
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        kind_ = data ? DragKindOf(data) : DK_NONE;
        if (handler_) handler_->OnDragEnter(kind_);
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL pt, DWORD* effect) override {
        const bool ok = kind_ != DK_NONE && handler_ && handler_->OnDragOver(kind_, ClientPoint(pt));
        // On entry *effect holds what the source allows, on return the one effect chosen. The keys
        // are kept because Drop must arrive at the same choice.
        lastKeys_ = keys;
        *effect = ok ? AcceptedEffect(kind_, keys, *effect) : DROPEFFECT_NONE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        if (kind_ != DK_NONE && handler_) handler_->OnDragLeave();
        kind_ = DK_NONE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL pt, DWORD* effect) override {
        // OLE sends no DragLeave after a drop, so the kind is reset here, before the handler runs
        // and whatever it answers.
        const int kind = kind_;
        kind_ = DK_NONE;
        DropData dropped;
        // The order matters: the handler is called only once the data has been read successfully.
        // Any failure reports DROPEFFECT_NONE to the source.
        const bool ok = kind != DK_NONE && handler_ && data && ReadDataObject(data, kind, dropped) &&
                        handler_->OnDrop(dropped, ClientPoint(pt));
        // The drop takes the effect the cursor showed last: the key state at the drop itself is not
        // reliable (Wine reports none).
        *effect = ok ? AcceptedEffect(kind, lastKeys_, *effect) : DROPEFFECT_NONE;
        return S_OK;
    }

private:
    // OLE passes screen coordinates, while the handler expects the window's client coordinates.
    POINT ClientPoint(POINTL pt) const {
        POINT p{pt.x, pt.y};
        ScreenToClient(window_, &p);
        return p;
    }

    HWND window_;
    CXDropHandler* handler_;
    int kind_ = DK_NONE;
    DWORD lastKeys_ = 0;
};

}  // namespace

// The first match decides: an object offering both a file list and UTF-16 text is DK_FILES, and
// its text is not read.
int DragKindOf(IDataObject* data) {
    if (Offers(data, OwnClipboardFormat())) return DK_OWN;
    if (Offers(data, CF_HDROP)) return DK_FILES;
    if (Offers(data, CF_UNICODETEXT)) return DK_TEXT;
    if (Offers(data, CF_TEXT)) return DK_ANSI;
    return DK_NONE;
}

bool ReadDataObject(IDataObject* data, int kind, DropData& out) {
    // Clears what an earlier read left, so after a failure only the kind is set.
    out = DropData{};
    out.kind = kind;
    switch (kind) {
        case DK_OWN: {
            LockedMedium m(data, OwnClipboardFormat());
            if (!m.bytes()) return false;
            // ownBytes counts bytes, not units, hence the factor of two: three units before the
            // zero give six bytes.
            out.ownBytes.assign(static_cast<const char*>(m.bytes()), 2 * UnitsBeforeZero(m.bytes(), m.size()));
            return true;
        }
        case DK_FILES: {
            LockedMedium m(data, CF_HDROP);
            if (!m.global()) return false;
            const HDROP drop = static_cast<HDROP>(m.global());
            // The index 0xFFFFFFFF asks for the number of files instead of a name.
            const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
            for (UINT i = 0; i < count; ++i) {
                // The length leaves out the terminating zero, so a path of 300 characters needs a
                // buffer of 301. A name that cannot be read is skipped, and the list may end up
                // shorter than count.
                const UINT length = DragQueryFileW(drop, i, nullptr, 0);
                std::wstring path(size_t(length) + 1, L'\0');
                const UINT got = DragQueryFileW(drop, i, path.data(), length + 1);
                if (got) out.files.push_back(FromW(path.data(), got));
            }
            return true;
        }
        case DK_TEXT: {
            LockedMedium m(data, CF_UNICODETEXT);
            if (!m.bytes()) return false;
            out.text = FromW(static_cast<const wchar_t*>(m.bytes()), UnitsBeforeZero(m.bytes(), m.size()));
            return true;
        }
        case DK_ANSI: return true;  // recognised; gives nothing to insert
        default: return false;
    }
}

IDataObject* NewDataObject(std::vector<std::pair<CLIPFORMAT, HGLOBAL>> blocks) {
    return new DataObject(std::move(blocks));
}

// A window can have only one drop target, so the earlier registration goes first; it stays gone if
// the new one fails. The members are set only on success, which keeps Revoke from undoing a
// registration that never happened.
bool CXDropRegistration::Register(HWND window, CXDropHandler* handler) {
    Revoke();
    ComPtr<IDropTarget> target(new DropTarget(window, handler));
    if (RegisterDragDrop(window, target.get()) != S_OK) return false;
    window_ = window;
    target_ = std::move(target);
    return true;
}

void CXDropRegistration::Revoke() {
    if (!target_) return;
    // OLE may still hold a reference to the target, so it is cut off from the handler before
    // anything else. The cast holds because Register stores nothing but a DropTarget.
    static_cast<DropTarget*>(target_.get())->Detach();
    // A window already destroyed can no longer be revoked; the reference is dropped all the same.
    if (IsWindow(window_)) RevokeDragDrop(window_);
    target_.Reset();
    window_ = nullptr;
}

DWORD DragRecords(TextView records) {
    // The size is in bytes: 5 characters make a block of 10.
    const HGLOBAL block = GlobalCopy(records.data(), records.size() * sizeof(char16_t));
    if (!block) return DROPEFFECT_NONE;
    // The data object now owns the block and frees it, so it must not be freed here.
    const ComPtr<IDataObject> data(NewDataObject({{OwnClipboardFormat(), block}}));
    return DragDataObject(data.get(), DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
}

DWORD DragDataObject(IDataObject* data, DWORD allowed) {
    const ComPtr<IDropSource> source(new DropSource);
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT hr = DoDragDrop(data, source.get(), allowed, &effect);
    // The effect counts only after a real drop. A cancelled or failed drag gives DROPEFFECT_NONE
    // whatever was left in the variable, so a caller does not mistake it for a completed move.
    return hr == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

}  // namespace lc
