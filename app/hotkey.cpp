#include "app/hotkey.h"

namespace lc {

CXGlobalHotKey::Result CXGlobalHotKey::Set(HWND window, const Text& keyText) {
    Release();
    HotKey key;
    if (!ParseHotKey(keyText, key)) return kUnreadable;
    if (key.none()) return kOff;
    // Held down, the key would show and hide the window at the keyboard's repeat rate.
    constexpr UINT kNoRepeat = 0x4000;
    if (!RegisterHotKey(window, kId, key.modifiers | kNoRepeat, key.key)) return kTaken;
    window_ = window;
    registered_ = true;
    return kRegistered;
}

void CXGlobalHotKey::Release() {
    if (registered_) UnregisterHotKey(window_, kId);
    registered_ = false;
    window_ = nullptr;
}

bool CXGlobalHotKey::FirstReport(const Text& keyText) {
    if (reported_ == keyText) return false;
    reported_ = keyText;
    return true;
}

}  // namespace lc
