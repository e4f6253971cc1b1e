#include "util/uninstall_log.h"

#include "util/file.h"

namespace lc {
namespace {

Text WithSeparator(Text path) {
    EnsureTrailingSeparator(path);
    return path;
}

}  // namespace

std::string UninstallLogLine(char letter, const Text& path) {
    return std::string(1, letter) + " " + Utf16ToUtf8(path) + "\r\n";
}

std::vector<UninstallLogEntry> ParseUninstallLog(std::string_view bytes) {
    std::vector<UninstallLogEntry> entries;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        const bool lineEnd = end != std::string_view::npos;
        if (!lineEnd) end = bytes.size();
        // The line as reading in text mode gives it: CR LF as one LF, which is then dropped.
        std::string_view content = bytes.substr(start, end - start);
        start = end + 1;
        if (lineEnd && !content.empty() && content.back() == '\r') content.remove_suffix(1);
        const size_t length = content.size() + (lineEnd ? 1 : 0);
        if (!lineEnd && !content.empty() && static_cast<unsigned char>(content.back()) <= 13)
            content.remove_suffix(1);
        if (length <= 3) continue;
        const char letter = content[0];
        if (letter != kLogShortcut && letter != kLogMenuFolder && letter != kLogVirtualStore &&
            letter != kLogRegistryKey)
            continue;
        entries.push_back({letter, Utf8ToUtf16Lenient(content.substr(2))});
    }
    return entries;
}

// An unknown folder (empty) gives no place, never one relative to the current directory.
Text MenuFolder(const Text& startMenuPrograms) {
    return startMenuPrograms.empty() ? Text() : WithSeparator(startMenuPrograms) + u"Quarnel Labs\\";
}

Text VirtualStoreRoot(const Text& profileFolder) {
    return profileFolder.empty() ? Text() : WithSeparator(profileFolder) + u"AppData\\Local\\VirtualStore\\";
}

}  // namespace lc
