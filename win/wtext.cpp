/*
 * Moves text between Win32 and Text: window captions both ways, ANSI bytes and string resources
 * inward only.
 */
#include "win/wtext.h"

#include <string>
#include <vector>

namespace lc {

Text GetWindowTextOf(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    if (length <= 0) return Text();
    // One more than the length, for the terminator GetWindowTextW writes: a 5-character caption
    // needs 6.
    std::vector<wchar_t> buffer(size_t(length) + 1);
    const int copied = GetWindowTextW(hwnd, buffer.data(), int(buffer.size()));
    return FromW(buffer.data(), size_t(copied > 0 ? copied : 0));
}

bool SetWindowTextOf(HWND hwnd, const Text& text) {
    return SetWindowTextW(hwnd, W(text)) != 0;
}

Text AnsiToText(std::string_view s) {
    if (s.empty()) return Text();
    const int length = MultiByteToWideChar(CP_ACP, 0, s.data(), int(s.size()), nullptr, 0);
    // When the code page conversion yields no length, Widen supplies the result instead.
    if (length <= 0) return Widen(s);
    std::wstring out(size_t(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, s.data(), int(s.size()), out.data(), length);
    return FromW(out.c_str(), out.size());
}

Text LoadStringResource(int id) {
    // With a zero buffer size the function gives a pointer to the resource's own text.
    const wchar_t* text = nullptr;
    const int length = LoadStringW(GetModuleHandleW(nullptr), UINT(id), reinterpret_cast<LPWSTR>(&text), 0);
    // Resource strings need not end in a null, so the returned length must bound the read.
    return length > 0 && text ? FromW(text, size_t(length)) : Text();
}

}  // namespace lc
