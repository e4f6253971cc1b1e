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

}  // namespace lc
