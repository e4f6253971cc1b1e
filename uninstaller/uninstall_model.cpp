/*
 * Turns the uninstall log into deletions and a result to report. UninstallFiles reads the log,
 * hands its entries one by one to ApplyUninstallLogEntry, deletes the log and then cleans the
 * install folder. An entry is acted on only when IsLogEntryInPlace matches it against the places
 * the shell names, so the log's text alone never decides what goes. Inside a folder the names
 * decide: DeleteOwnFiles removes files that pass a name test and notes the rest as kept. The
 * outcome travels in UninstallResult, which UninstallReport turns into the closing text.
 */
#include "uninstaller/uninstall_model.h"

#include "util/data_names.h"
#include "util/file.h"

namespace lc {
namespace {

constexpr size_t kNamesShown = 10;  // of each list in the closing message

Text WithSeparator(Text path) {
    EnsureTrailingSeparator(path);
    return path;
}

// An empty place stands for an unknown folder and matches nothing; without this test an empty path
// would equal it.
bool SamePath(TextView path, TextView place) {
    return !place.empty() && EqualsNoCaseAZ(path, place);
}

// One part of a path between backslashes that Windows takes as written: not empty, no other
// separator, drive, stream or wildcard, and no closing dot or blank, which Windows drops (so that
// ". ." or "..." would climb like "..").
bool IsPlainPart(TextView part) {
    if (part.empty() || part.back() == u'.' || part.back() == u' ') return false;
    for (char16_t c : part)
        if (c < 32 || TextView(u"/:*?\"<>|").find(c) != TextView::npos) return false;
    return true;
}

// Whether the path names a folder below the root (both ending with a backslash) by plain parts.
bool IsFolderBelow(TextView path, TextView root) {
    if (root.empty() || path.size() <= root.size() || path.back() != u'\\') return false;
    if (!EqualsNoCaseAZ(path.substr(0, root.size()), root)) return false;
    const TextView rest = path.substr(root.size(), path.size() - root.size() - 1);
    for (size_t start = 0;;) {
        const size_t slash = rest.find(u'\\', start);
        if (!IsPlainPart(rest.substr(start, slash == TextView::npos ? TextView::npos : slash - start)))
            return false;
        if (slash == TextView::npos) return true;
        start = slash + 1;
    }
}

bool IsOwnName(TextView name, bool (*isOurs)(TextView)) {
    // An empty target means the name is judged as it stands; otherwise the name the temporary file
    // stands for decides.
    const TextView target = TargetOfTemporary(name);
    return isOurs(target.empty() ? name : target);
}

bool IsInstalledFileName(TextView name) {
    for (const char16_t* own :
         {kProgramFileName, kUninstallerFileName, kHelpFileName, kUninstallLogFileName, kConfigFileName,
          kSaveRecordName, kRecoveryCopyName, kSyncBaseName})
        if (EqualsNoCaseAZ(name, own)) return true;
    return PageNumberOfName(name) > 0;
}

// Deletes the listed files whose names are ours; notes the other entries in `kept`, except a
// folder `enter` takes care of.
template <typename Enter>
void DeleteOwnFiles(const Text& folder, bool (*isOurs)(TextView), std::vector<Text>& kept, Enter enter) {
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, entries)) return;
    for (const FolderEntry& e : entries) {
        const Text path = folder + e.name;
        if (e.isFolder) {
            // The link test comes first, so `enter` is never called for a linked folder and
            // nothing behind it is touched.
            if (e.isLink || !enter(e.name, path + u"\\")) kept.push_back(path + u"\\");
        } else if (isOurs(e.name)) {
            DeleteOneFile(path);
        } else {
            kept.push_back(path);
        }
    }
}

void AppendNames(Text& text, TextView heading, const std::vector<Text>& names) {
    if (names.empty()) return;
    text += u"\r\n\r\n";
    text += heading;
    for (size_t i = 0; i < names.size() && i < kNamesShown; ++i) text += u"\r\n'" + names[i] + u"'";
    // With 12 names, 10 are listed and this line reads "and 2 more".
    if (names.size() > kNamesShown) text += u"\r\nand " + FromInt(names.size() - kNamesShown) + u" more";
}

}  // namespace

InstallPlaces InstallPlacesOf(const KnownFolders& known) {
    InstallPlaces places;
    places.desktop = WithSeparator(known.Desktop());
    places.menuFolder = MenuFolder(known.StartMenuPrograms());
    places.virtualStore = VirtualStoreRoot(known.Profile());
    return places;
}

bool IsLogEntryInPlace(const UninstallLogEntry& entry, const InstallPlaces& places) {
    switch (entry.letter) {
        case kLogShortcut:
            // The empty test is needed because folder plus file name is never empty: for an
            // unknown folder, SamePath would accept the bare shortcut name.
            for (const Text* folder : {&places.desktop, &places.menuFolder})
                if (!folder->empty() && SamePath(entry.path, *folder + kShortcutFileName)) return true;
            return false;
        case kLogMenuFolder: return SamePath(entry.path, places.menuFolder);
        case kLogVirtualStore: return IsFolderBelow(entry.path, places.virtualStore);
        case kLogRegistryKey: return EqualsNoCaseAZ(entry.path, kSchemeKeyLogName);
        default: return false;
    }
}

bool IsProgramFileName(TextView name) {
    return IsOwnName(name, &IsInstalledFileName);
}

bool IsProgramBackupFileName(TextView name) {
    return IsOwnName(name, &IsProgramBackupName);
}

bool CleanInstallFolder(const Text& folder, std::vector<Text>& kept) {
    // The callback enters only the backup folder, where another name test applies and subfolders
    // are kept. It returns true even if that folder could not be removed; the folder then still
    // stands in the outer one, whose own removal fails and gives false.
    DeleteOwnFiles(folder, &IsProgramFileName, kept, [&kept](TextView name, const Text& path) {
        if (!EqualsNoCaseAZ(name, kBackupFolderName)) return false;
        DeleteOwnFiles(path, &IsProgramBackupFileName, kept, [](TextView, const Text&) { return false; });
        RemoveEmptyFolder(path.substr(0, path.size() - 1));
        return true;
    });
    return RemoveEmptyFolder(folder);
}

void ApplyUninstallLogEntry(const UninstallLogEntry& entry, const InstallPlaces& places,
                            UninstallResult& result) {
    if (!IsLogEntryInPlace(entry, places)) {
        result.skipped.push_back(Text(1, char16_t(entry.letter)) + u" " + entry.path);
        return;
    }
    switch (entry.letter) {
        case kLogShortcut: DeleteOneFile(entry.path); break;
        // The path equals the non-empty menu folder here, so cutting its last character cannot
        // underflow.
        case kLogMenuFolder: RemoveEmptyFolder(entry.path.substr(0, entry.path.size() - 1)); break;
        case kLogRegistryKey: result.removeSchemeKey = true; break;
        case kLogVirtualStore: {
            // The program's folder there, as the listing spells it; a link is not followed.
            std::vector<FolderEntry> entries;
            if (!ListFolder(entry.path, entries)) break;
            for (const FolderEntry& e : entries) {
                if (!EqualsNoCaseAZ(e.name, kProductFolderName)) continue;
                // The return value is dropped: leftovers here show in `kept`, but `complete`
                // depends on the install folder alone.
                if (e.isFolder && !e.isLink)
                    CleanInstallFolder(entry.path + e.name + u"\\", result.kept);
                else
                    result.kept.push_back(entry.path + e.name);
            }
            break;
        }
        default: break;
    }
}

UninstallResult UninstallFiles(const Text& installFolder, const InstallPlaces& places) {
    UninstallResult result;
    const Text folder = WithSeparator(installFolder);
    const Text logPath = folder + kUninstallLogFileName;
    std::string bytes;
    // Returns before any deletion; the caller removes the uninstall entry only when errorText is
    // empty.
    if (!ReadWholeFile(logPath, bytes)) {
        result.errorText = "Cannot open " + Narrow(logPath);
        return result;
    }
    for (const UninstallLogEntry& entry : ParseUninstallLog(bytes))
        ApplyUninstallLogEntry(entry, places, result);
    DeleteOneFile(logPath);
    result.complete = CleanInstallFolder(folder, result.kept);
    return result;
}

Text UninstallReport(const UninstallResult& result) {
    Text text =
        result.complete ? u"Uninstall complete" : u"Uninstall incomplete. Some items cannot be removed";
    if (!result.complete && !result.errorText.empty()) text += u"\r\n" + Widen(result.errorText);
    AppendNames(text, u"Kept, not the program's own files:", result.kept);
    AppendNames(text, u"Log lines skipped, outside the installation:", result.skipped);
    return text;
}

Text UninstallPageUrl(TextView site) {
    return Text(site) + u"/uninstall?" + kUninstallerVersion;
}

Text SecondStageCommandLine(const Text& copyPath, const Text& installFolder) {
    // The folder goes last and unquoted because InstallFolderFromCommandLine takes everything
    // after the program's path, blanks included.
    return u"\"" + copyPath + u"\" " + installFolder;
}

Text InstallFolderFromCommandLine(TextView commandLine) {
    size_t at = 0;
    while (at < commandLine.size() && commandLine[at] == u' ') ++at;
    if (at < commandLine.size() && commandLine[at] == u'"') {
        const size_t close = commandLine.find(u'"', at + 1);
        // An unclosed quote leaves nothing after the path, and an empty result makes wWinMain run
        // the first stage.
        at = close == TextView::npos ? commandLine.size() : close + 1;
    } else {
        while (at < commandLine.size() && commandLine[at] != u' ') ++at;
    }
    while (at < commandLine.size() && commandLine[at] == u' ') ++at;
    return Text(commandLine.substr(at));
}

}  // namespace lc
