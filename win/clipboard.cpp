#include "win/clipboard.h"

#include <cstring>

#include "win/handles.h"

namespace lc {

bool CopyTextToClipboard(HWND owner, const Text& text) {
    GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t)));
    if (!memory) return false;
    void* bytes = GlobalLock(memory.get());
    if (!bytes) return false;
    std::memcpy(bytes, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    GlobalUnlock(memory.get());
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    // The clipboard owns the memory once it takes it.
    const bool taken = SetClipboardData(CF_UNICODETEXT, memory.get()) != nullptr;
    if (taken) memory.Release();
    CloseClipboard();
    return taken;
}

}  // namespace lc
