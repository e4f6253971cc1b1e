/*
 * Turns an uninstall log into deletions and builds the texts and command lines that go with them.
 * UninstallFiles reads the log whole, parses it, applies the entries in log order, deletes the log
 * and cleans the install folder, whose removal alone decides success. A failed deletion is not
 * reported by itself, but a file left in the install folder keeps that folder from being removed.
 * SecondStageCommandLine and InstallFolderFromCommandLine are writer and reader of one layout and
 * must change together.
 */
#include "uninstaller/uninstall_model.h"

#include "util/file.h"

namespace lc {
namespace {

bool EndsWithNoCase(TextView name, TextView suffix) {
    return name.size() >= suffix.size() && EqualsNoCaseAZ(name.substr(name.size() - suffix.size()), suffix);
}

// Deletes the files (not folders) of the folder whose names end with the extension: first the names
// are listed, then each is deleted.
void DeleteMatchingFiles(const Text& folder, TextView extension) {
    std::vector<FolderEntry> entries;
    // A folder that cannot be listed, such as a backup folder that does not exist, is passed over.
    if (!ListFolder(folder, entries)) return;
    std::vector<Text> names;
    for (auto& e : entries)
        if (!e.isFolder && EndsWithNoCase(e.name, extension)) names.push_back(std::move(e.name));
    for (const Text& name : names) DeleteOneFile(folder + name);
}

Text WithSeparator(Text path) {
    EnsureTrailingSeparator(path);
    return path;
}

}  // namespace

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
        // The line end counts as one character: "F a" followed by LF has length 4 and is kept,
        // while the same three bytes ending the log without LF are skipped.
        const size_t length = content.size() + (lineEnd ? 1 : 0);
        // An unterminated last line loses one control byte, after its length was taken. A line
        // that passes the next test still has three bytes or more, so content[0] and substr(2) are
        // in range.
        if (!lineEnd && !content.empty() && static_cast<unsigned char>(content.back()) <= 13)
            content.remove_suffix(1);
        if (length <= 3) continue;
        const char letter = content[0];
        if (letter != 'F' && letter != 'D' && letter != 'V') continue;
        entries.push_back({letter, Utf8ToUtf16Lenient(content.substr(2))});
    }
    return entries;
}

bool CleanInstallFolder(const Text& folder) {
    // Contents go before their folder, because RemoveEmptyFolder fails while anything is left
    // inside.
    const Text backup = folder + u"backup\\";
    DeleteMatchingFiles(backup, u".bkp");
    RemoveEmptyFolder(folder + u"backup");
    DeleteMatchingFiles(folder, u".ini");
    for (const char16_t* name : {u"help.mht", u"Linkcellar.exe", u"uninstall-linkcellar.exe"})
        DeleteOneFile(folder + name);
    return RemoveEmptyFolder(folder);
}

void ApplyUninstallLogEntry(const UninstallLogEntry& entry) {
    switch (entry.letter) {
        case 'F': DeleteOneFile(entry.path); break;
        case 'D':
            // The last character is cut unseen, so the path has to end with a separator: "C:\X\"
            // becomes "C:\X".
            if (!entry.path.empty()) RemoveEmptyFolder(entry.path.substr(0, entry.path.size() - 1));
            break;
        case 'V': CleanInstallFolder(entry.path + u"Linkcellar\\"); break;
        default: break;
    }
}

UninstallResult UninstallFiles(const Text& installFolder) {
    UninstallResult result;
    const Text folder = WithSeparator(installFolder);
    const Text logPath = folder + u"uninstall.log";
    std::string bytes;
    if (!ReadWholeFile(logPath, bytes)) {
        result.errorText = "Cannot open " + Narrow(logPath);
        return result;
    }
    for (const UninstallLogEntry& entry : ParseUninstallLog(bytes)) ApplyUninstallLogEntry(entry);
    // The entries are already in memory. The log must go first, since the cleaning does not delete
    // it and cannot remove a folder that holds it.
    DeleteOneFile(logPath);
    result.complete = CleanInstallFolder(folder);
    return result;
}

std::string UninstallReport(const UninstallResult& result) {
    if (result.complete) return "Uninstall complete";
    std::string text = "Uninstall incomplete. Some items cannot be removed";
    if (!result.errorText.empty()) text += "\r\n" + result.errorText;
    return text;
}

Text UninstallPageUrl(TextView site) {
    return Text(site) + u"/uninstall?" + kUninstallerVersion;
}

Text SecondStageCommandLine(const Text& copyPath, const Text& installFolder) {
    return u"\"" + copyPath + u"\" " + installFolder;
}

Text InstallFolderFromCommandLine(TextView commandLine) {
    size_t at = 0;
    while (at < commandLine.size() && commandLine[at] == u' ') ++at;
    if (at < commandLine.size() && commandLine[at] == u'"') {
        const size_t close = commandLine.find(u'"', at + 1);
        at = close == TextView::npos ? commandLine.size() : close + 1;
    } else {
        while (at < commandLine.size() && commandLine[at] != u' ') ++at;
    }
    while (at < commandLine.size() && commandLine[at] == u' ') ++at;
    return Text(commandLine.substr(at));
}

}  // namespace lc
