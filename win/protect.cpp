#include "win/protect.h"

#include <windows.h>
#include <wincrypt.h>

#include <string>

namespace lc {
namespace {

constexpr wchar_t kPurpose[] = L"Linkcellar sync password";

// The blob the system gave, freed with LocalFree.
struct Blob {
    DATA_BLOB data{0, nullptr};
    ~Blob() {
        if (data.pbData) {
            SecureZeroMemory(data.pbData, data.cbData);
            LocalFree(data.pbData);
        }
    }
};

}  // namespace

Text ProtectForUser(const Text& clear) {
    std::string bytes(reinterpret_cast<const char*>(clear.data()), clear.size() * sizeof(char16_t));
    DATA_BLOB in{DWORD(bytes.size()), reinterpret_cast<BYTE*>(bytes.data())};
    Blob out;
    const BOOL ok =
        CryptProtectData(&in, kPurpose, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out.data);
    SecureZeroMemory(bytes.data(), bytes.size());
    if (!ok) return Text();
    static const char16_t kDigits[] = u"0123456789abcdef";
    Text hex;
    for (DWORD i = 0; i < out.data.cbData; ++i) {
        hex += kDigits[out.data.pbData[i] >> 4];
        hex += kDigits[out.data.pbData[i] & 15];
    }
    return hex;
}

bool UnprotectForUser(const Text& stored, Text& clear) {
    clear.clear();
    if (stored.empty() || stored.size() % 2 != 0) return false;
    std::string bytes(stored.size() / 2, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexDigitValue(stored[2 * i]), low = HexDigitValue(stored[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        bytes[i] = char(high * 16 + low);
    }
    DATA_BLOB in{DWORD(bytes.size()), reinterpret_cast<BYTE*>(bytes.data())};
    Blob out;
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out.data))
        return false;
    if (out.data.cbData % sizeof(char16_t) != 0) return false;
    clear.assign(reinterpret_cast<const char16_t*>(out.data.pbData), out.data.cbData / sizeof(char16_t));
    return true;
}

}  // namespace lc
