#include "win/wtext.h"

#include <vector>

namespace lc {

Text GetWindowTextOf(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    if (length <= 0) return Text();
    std::vector<wchar_t> buffer(size_t(length) + 1);
    const int copied = GetWindowTextW(hwnd, buffer.data(), int(buffer.size()));
    return FromW(buffer.data(), size_t(copied > 0 ? copied : 0));
}

bool SetWindowTextOf(HWND hwnd, const Text& text) {
    return SetWindowTextW(hwnd, W(text)) != 0;
}

Text LoadStringResource(int id) {
    // With a zero buffer size the function gives a pointer to the resource's own text.
    const wchar_t* text = nullptr;
    const int length = LoadStringW(GetModuleHandleW(nullptr), UINT(id), reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 && text ? FromW(text, size_t(length)) : Text();
}

}  // namespace lc
