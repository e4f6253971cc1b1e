// Every text conversion of the program lives here: 8-bit <-> UTF-16 by byte, UTF-8 <-> UTF-16,
// folding of the letters A to Z, and the decimal forms used by the data files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lc {

using Text = std::u16string;
using TextView = std::u16string_view;

// Each byte becomes the character with that code (no code page).
Text Widen(std::string_view s);
// Keeps the low byte of each character.
std::string Narrow(TextView s);

// UTF-8 to UTF-16: four-byte sequences become surrogate pairs; a malformed byte becomes U+FFFD,
// a sequence cut off by the end of the input ends the text.
Text Utf8ToUtf16(std::string_view s);
// UTF-16 to UTF-8: surrogate pairs as one code point; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(TextView s);
// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view s);
// UTF-8 as outside files may hold it: a sequence of two, three or four bytes is decoded by its lead
// byte without checking the bytes that follow (four-byte ones as surrogate pairs); any other byte is
// the character with its own code; a sequence cut off by the end of the input ends the text.
Text Utf8ToUtf16Lenient(std::string_view s);
// UTF-7 (as Windows writes Unicode into .url files) to UTF-16: "+" opens a run of modified base64
// holding UTF-16 code units, which ends at the first other character ("-" there is swallowed);
// "+-" stands for "+". Bits left over at the end of a run are dropped; other bytes stand for
// themselves.
Text Utf7ToUtf16(std::string_view s);
// Appends a code point up to U+10FFFF, one beyond U+FFFF as a surrogate pair.
void AppendUtf16(Text& out, char32_t cp);

// Case folding of A to Z only; everything else is left as it is.
inline char16_t LowerAZ(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}
Text LowerAZ(TextView s);
bool EqualsNoCaseAZ(TextView a, TextView b);
bool EqualsNoCaseAZ(std::string_view a, std::string_view b);

// The value of one hexadecimal digit (either case), or -1 when `c` is none.
constexpr int HexDigitValue(char32_t c) {
    if (c >= U'0' && c <= U'9') return int(c - U'0');
    if (c >= U'a' && c <= U'f') return int(c - U'a' + 10);
    if (c >= U'A' && c <= U'F') return int(c - U'A' + 10);
    return -1;
}

// Decimal integer as the standard conversions write and read it: leading blanks skipped, an optional
// sign, digits up to the first non-digit; no digits gives 0. Overflow wraps like a 32-bit integer.
int ToInt(TextView s);
Text FromInt(long long v);

// Replaces every occurrence of `from` by `to`.
Text ReplaceAll(TextView s, TextView from, TextView to);

}  // namespace lc
