// OLE (and with it COM) for the calling thread, for as long as the object lives. Drag and drop,
// shell links and the embedded browser need it on the user-interface thread.
#pragma once

#include <ole2.h>

namespace lc {

class OleSession {
public:
    OleSession() : ok_(SUCCEEDED(OleInitialize(nullptr))) {}
    ~OleSession() {
        if (ok_) OleUninitialize();
    }
    OleSession(const OleSession&) = delete;
    OleSession& operator=(const OleSession&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_;
};

// Reference counting and QueryInterface for an object of ours that offers one interface (and the
// one it derives from, when that is more than IUnknown). Made with new and a count of 1; the last
// Release deletes it.
template <typename Interface>
class ComObject : public Interface {
public:
    explicit ComObject(REFIID iid, REFIID base = IID_IUnknown) : iid_(iid), base_(base) {}
    virtual ~ComObject() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == iid_ || iid == base_) {
            *out = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --refs_;
        if (!left) delete this;
        return left;
    }

private:
    const IID iid_;
    const IID base_;
    ULONG refs_ = 1;
};

}  // namespace lc
