// The key registered with the system that shows the organizer from any program.
#pragma once

#include <windows.h>

#include "dialogs/hotkey_model.h"

namespace lc {

class CXGlobalHotKey {
public:
    static constexpr int kId = 1;  // the id WM_HOTKEY brings
    enum Result { kOff, kRegistered, kTaken, kUnreadable };

    CXGlobalHotKey() = default;
    ~CXGlobalHotKey() { Release(); }
    CXGlobalHotKey(const CXGlobalHotKey&) = delete;
    CXGlobalHotKey& operator=(const CXGlobalHotKey&) = delete;

    // The key of the text for the window, in place of the one before (which goes first, so that
    // choosing the same key again keeps it).
    Result Set(HWND window, const Text& keyText);
    void Release();
    bool registered() const { return registered_; }

    // True the first time a key is found taken, false when the same key is found taken again, so
    // that the user is told once and not at every start of the same session or every "Ok".
    bool FirstReport(const Text& keyText);

private:
    HWND window_ = nullptr;
    bool registered_ = false;
    Text reported_;
};

}  // namespace lc
