/*
 * Converts text between bytes, UTF-8, UTF-7 and UTF-16, and holds the small comparison, number and
 * replacement helpers. The strict UTF-8 functions share Utf8SequenceAt, which classifies one
 * sequence at a time, so validation and decoding agree on what is malformed. The lenient decoder
 * has its own loop and accepts what the strict one refuses.
 */
#include "util/text.h"

namespace lc {

Text Widen(std::string_view s) {
    Text out;
    out.resize(s.size());
    // Without the unsigned step, a byte such as 0xE9 would sign-extend to 0xFFE9 where char is
    // signed.
    for (size_t i = 0; i < s.size(); ++i) out[i] = char16_t(static_cast<unsigned char>(s[i]));
    return out;
}

std::string Narrow(TextView s) {
    std::string out;
    out.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) out[i] = char(s[i] & 0xFF);
    return out;
}

namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0 when it is malformed, -1 when cut off.
int Utf8SequenceAt(std::string_view s, size_t i, char32_t& cp) {
    const unsigned char b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    int len;
    char32_t min;
    // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 only values past
    // U+10FFFF, so they count as malformed at once.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, min = 0x80, cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, min = 0x800, cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, min = 0x10000, cp = b0 & 0x07;
    } else {
        return 0;
    }
    for (int k = 1; k < len; ++k) {
        // Tested byte by byte, so a wrong byte before the end wins over the cut: E2 41 gives 0,
        // while E2 82 at the end gives -1.
        if (i + k >= s.size()) return -1;
        const unsigned char b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum catches overlong forms: E0 80 80 decodes to 0, below 0x800. Surrogate values are
    // refused as well.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

void AppendUtf16(Text& out, char32_t cp) {
    if (cp >= 0x10000) {
        // U+1F600 leaves 0xF600, whose upper bits 0x3D and lower ten bits 0x200 give the pair D83D
        // DE00.
        cp -= 0x10000;
        out.push_back(char16_t(0xD800 + (cp >> 10)));
        out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(char16_t(cp));
    }
}

Text Utf8ToUtf16(std::string_view s) {
    Text out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        char32_t cp = 0;
        const int len = Utf8SequenceAt(s, i, cp);
        if (len < 0) break;
        if (len == 0) {
            out.push_back(u'\uFFFD');
            // Only the one byte is skipped, so the next is examined afresh: E2 41 becomes U+FFFD
            // followed by "A".
            ++i;
            continue;
        }
        AppendUtf16(out, cp);
        i += size_t(len);
    }
    return out;
}

bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        char32_t cp = 0;
        const int len = Utf8SequenceAt(s, i, cp);
        // Zero and -1 both fail, so a cut-off tail makes the text invalid; empty input is valid.
        if (len <= 0) return false;
        i += size_t(len);
    }
    return true;
}

Text Utf8ToUtf16Lenient(std::string_view s) {
    // Never more code units than bytes: write in place, then cut to what was written.
    Text out(s.size(), u'\0');
    char16_t* w = out.data();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
    const unsigned char* const end = p + s.size();
    while (p < end) {
        const unsigned char b0 = *p;
        if (b0 < 0x80) {
            *w++ = b0;
            ++p;
            continue;
        }
        // Stays 1 for a stray continuation byte or a lead from 0xF8 up, which then stands for
        // itself.
        size_t len = 1;
        char32_t cp = b0;
        if ((b0 & 0xE0) == 0xC0) {
            len = 2, cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            len = 3, cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            len = 4, cp = b0 & 0x07;
        }
        if (len > 1) {
            if (size_t(end - p) < len) break;
            // The mask takes six bits from whatever follows, so C3 41 yields U+00C1 and the 41 is
            // consumed.
            for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (p[k] & 0x3F);
            // Beyond the last code point a four-byte lead stands for itself.
            if (cp > 0x10FFFF) len = 1, cp = b0;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            *w++ = char16_t(0xD800 + (cp >> 10));
            *w++ = char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            *w++ = char16_t(cp);
        }
        p += len;
    }
    out.resize(size_t(w - out.data()));
    return out;
}

std::string Utf16ToUtf8(TextView s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            // The low surrogate was used in the pair; without this step the loop would meet it
            // again and add U+FFFD.
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

Text LowerAZ(TextView s) {
    Text out(s);
    for (auto& c : out) c = LowerAZ(c);
    return out;
}

bool EqualsNoCaseAZ(TextView a, TextView b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAZ(a[i]) != LowerAZ(b[i])) return false;
    return true;
}

bool EqualsNoCaseAZ(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAZ(char16_t(static_cast<unsigned char>(a[i]))) !=
            LowerAZ(char16_t(static_cast<unsigned char>(b[i]))))
            return false;
    return true;
}

int ToInt(TextView s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\n' || s[i] == u'\r' ||
                            s[i] == u'\v' || s[i] == u'\f'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
    // Unsigned, because signed overflow would be undefined; "4294967295" comes out as -1.
    uint32_t v = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) v = v * 10u + uint32_t(s[i] - u'0');
    if (negative) v = 0u - v;
    return static_cast<int>(v);
}

Text FromInt(long long v) {
    const std::string s = std::to_string(v);
    return Widen(s);
}

Text ReplaceAll(TextView s, TextView from, TextView to) {
    // An empty pattern would match at the same position forever, so the text is returned
    // unchanged.
    if (from.empty()) return Text(s);
    Text out;
    size_t pos = 0;
    while (true) {
        const size_t hit = s.find(from, pos);
        if (hit == TextView::npos) break;
        out.append(s.substr(pos, hit - pos));
        out.append(to);
        // The search resumes after the match in the source, so inserted text is never searched
        // again: "aaa" with "aa" replaced by "b" gives "ba".
        pos = hit + from.size();
    }
    out.append(s.substr(pos));
    return out;
}

namespace {

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

Text Utf7ToUtf16(std::string_view s) {
    Text out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i++];
        if (c != '+') {
            out.push_back(char16_t(static_cast<unsigned char>(c)));
            continue;
        }
        if (i < s.size() && s[i] == '-') {
            out.push_back(u'+');
            ++i;
            continue;
        }
        // Each run starts with no pending bits, so leftovers of an earlier run cannot leak into
        // it.
        uint32_t bits = 0;
        int count = 0;
        for (int v; i < s.size() && (v = Base64Value(s[i])) >= 0; ++i) {
            bits = (bits << 6) | uint32_t(v);
            count += 6;
            // Fewer than 16 bits wait between characters, so at most 21 are held. In "+AGE-" the
            // values 0, 6 and 4 make 388 in 18 bits; shifting out the two spare bits gives 97,
            // "a".
            if (count >= 16) {
                count -= 16;
                out.push_back(char16_t(bits >> count));
                bits &= (1u << count) - 1;
            }
        }
        // Any other character that ended the run stays unread, and the outer loop handles it as
        // ordinary input.
        if (i < s.size() && s[i] == '-') ++i;
    }
    return out;
}

}  // namespace lc
