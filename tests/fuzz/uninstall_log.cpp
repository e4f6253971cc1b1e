// The uninstall-log reader and the uninstaller's rules over any file: no crash, only known letters,
// and every line written by the installation reads back as it was written.
#include <cstdint>
#include <string_view>

#include "uninstaller/uninstall_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lc;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    InstallPlaces places;
    places.desktop = u"C:\\Users\\u\\Desktop\\";
    places.menuFolder = u"C:\\Users\\u\\Start Menu\\Programs\\Quarnel Labs\\";
    places.virtualStore = u"C:\\Users\\u\\AppData\\Local\\VirtualStore\\";
    for (const UninstallLogEntry& e : ParseUninstallLog(bytes)) {
        if (e.letter != kLogShortcut && e.letter != kLogMenuFolder && e.letter != kLogVirtualStore &&
            e.letter != kLogRegistryKey)
            __builtin_trap();
        IsLogEntryInPlace(e, places);
    }
    // Any UTF-16 path without line breaks survives the log.
    Text path;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const char16_t c = char16_t(data[i] | (data[i + 1] << 8));
        path.push_back(c == u'\n' || c == u'\r' ? u'_' : c);
    }
    if (path.empty()) return 0;
    const auto back = ParseUninstallLog(UninstallLogLine('F', path));
    if (back.size() != 1 || back[0].path != Utf8ToUtf16Lenient(Utf16ToUtf8(path))) __builtin_trap();
    return 0;
}
