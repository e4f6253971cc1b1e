// The program's UTF-16 text at the Win32 boundary. wchar_t and char16_t are the same size on
// Windows, so these only reinterpret pointers; every real conversion lives in util/text.h.
#pragma once

#include <windows.h>

#include "util/text.h"

namespace lc {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 text is passed to Win32 as wchar_t");

inline const wchar_t* W(const Text& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}
inline Text FromW(const wchar_t* s) {
    return s ? Text(reinterpret_cast<const char16_t*>(s)) : Text();
}
inline Text FromW(const wchar_t* s, size_t n) {
    return Text(reinterpret_cast<const char16_t*>(s), n);
}

// The whole window text, however long.
Text GetWindowTextOf(HWND hwnd);
bool SetWindowTextOf(HWND hwnd, const Text& text);
// 8-bit text in the system's ANSI code page (the platform's conversion, not a byte widening).
Text AnsiToText(std::string_view s);
// A string resource of the program, empty when it is missing.
Text LoadStringResource(int id);

}  // namespace lc
