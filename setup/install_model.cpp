#include "setup/install_model.h"

#include <new>

#include "exchange/favorites.h"
#include "exchange/html_bookmarks.h"
#include "exchange/import_sources.h"
#include "exchange/import_tree.h"
#include "model/archive.h"
#include "util/data_names.h"
#include "util/file.h"

namespace lc {
namespace {

// Also names the install folder, the shortcut and the uninstall key. InstallPathsIn spells out the
// program's file names and the setup wizard spells out the folder, so a new name has to be changed
// there too.
constexpr char16_t kProductName[] = u"Linkcellar";
constexpr char16_t kPublisher[] = u"Quarnel Labs";

// Positions in the pack, passed to InstallPlatform::PackEntry, so they must follow the pack's own
// numbering. The wizard takes entries 0 and 7 from the same pack.
enum PackEntryNumber {
    kPackHelp = 2,
    kPackConfig = 3,
    kPackDefaultPage = 4,
    kPackUninstaller = 5,
    kPackVersion = 6,
    kPackUninstallKey = 27,
};

Text WithSeparator(Text path) {
    EnsureTrailingSeparator(path);
    return path;
}

}  // namespace

InstallPaths MakeInstallPaths(const Text& baseFolder) {
    return InstallPathsIn(baseFolder + kProductFolderName + u"\\");
}

InstallPaths InstallPathsIn(const Text& folder) {
    InstallPaths p;
    p.installFolder = folder;
    p.programFile = p.installFolder + kProgramFileName;
    p.helpDocument = p.installFolder + kHelpFileName;
    p.configuration = p.installFolder + kConfigFileName;
    p.defaultPage = p.installFolder + PageFileName(0);
    p.backupFolder = p.installFolder + kBackupFolderName + u"\\";
    p.uninstallLog = p.installFolder + kUninstallLogFileName;
    p.uninstaller = p.installFolder + kUninstallerFileName;
    return p;
}

Text FindVirtualStoreFolder(const Text& profileFolder) {
    const Text store = VirtualStoreRoot(profileFolder);
    if (store.empty()) return Text();
    for (const char16_t* programFiles : {u"Program Files\\", u"Program Files (x86)\\"}) {
        const Text folder = store + programFiles;
        if (FolderExists(folder)) return folder;
    }
    return Text();
}

bool CreateFolderPath(const Text& path) {
    const Text folder = path.empty() || path.back() != u'\\' ? path + u"\\" : path;
    size_t from = folder.size() > 1 && folder[1] == u':' ? 3 : 0;
    for (size_t at = folder.find(u'\\', from); at != Text::npos; at = folder.find(u'\\', at + 1)) {
        const Text part = folder.substr(0, at);
        // Creation is tried first and existence checked after, so a folder that is already there
        // passes. A part that cannot be made ends the walk, and the folders made before it stay.
        if (!CreateOneFolder(part) && !FolderExists(part)) return false;
    }
    return true;
}

std::string SetupMarkerBytes() {
    // Kept with every bit inverted and read back through a volatile, so the compiler can neither
    // store the pattern itself nor turn a search for it into an instruction that holds it.
    static volatile unsigned char inverted[4] = {0x88, 0x11, 0x11, 0xEE};
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = char(~inverted[i]);
    return bytes;
}

int ClearSetupMarkers(std::string& bytes) {
    const std::string marker = SetupMarkerBytes();
    int count = 0;
    for (size_t at = bytes.find(marker); at != std::string::npos;
         at = bytes.find(marker, at + marker.size())) {
        // Same length in and out, so nothing behind the marker moves in the program file. The
        // search goes on after the four zeros, which hold no marker byte.
        bytes.replace(at, marker.size(), marker.size(), '\0');
        ++count;
    }
    return count;
}

bool CopyProgramFile(const Text& source, const Text& destination, InstallOptions& options,
                     int& markersCleared) {
    markersCleared = 0;
    std::string bytes;
    if (!ReadWholeFile(source, bytes)) {
        options.errorText = "Cannot open file\n" + Narrow(source);
        return false;
    }
    // The whole file is scanned at once, so a marker is found wherever it lies.
    markersCleared = ClearSetupMarkers(bytes);
    if (!WriteFileAtomic(destination, bytes)) {
        options.errorText = "Cannot create file\n" + Narrow(destination);
        return false;
    }
    if (markersCleared == 0) {
        // Still the installer: started from the install folder it would only run the setup again.
        DeleteOneFile(destination);
        options.errorText = "Cannot create file\n" + Narrow(destination);
        return false;
    }
    return true;
}

std::string MarkerCountMessage(const Text& destination, int count) {
    return Narrow(destination) + " " + std::to_string(count);
}

bool WritePackEntry(std::string_view entry, const Text& path, InstallOptions& options) {
    if (WriteFileAtomic(path, entry)) return true;
    options.errorText = "Cannot create file " + Narrow(path);
    return false;
}

Text FillPlaceholderText(TextView page, const PlaceholderFill& ie, const PlaceholderFill& firefox) {
    struct Rule {
        Text pattern;
        Text replacement;
    };
    // With links at hand the pattern takes in the grp=0, before the name, so the whole entry gives
    // way to the imported lines; otherwise just the name is replaced. An entry grp=0,ins-ie
    // becomes grp=0,Not imported when the import is off, and grp=0,Cannot import when it is on but
    // gave nothing.
    auto ruleFor = [](const PlaceholderFill& fill, const char16_t* placeholder) {
        const Text name(placeholder);
        if (!fill.enabled) return Rule{name, u"Not imported"};
        if (!fill.pageLines.empty()) return Rule{u"grp=0," + name, fill.pageLines};
        return Rule{name, u"Cannot import"};
    };
    const Rule rules[2] = {ruleFor(ie, u"ins-ie"), ruleFor(firefox, u"ins-mf")};
    Text out;
    out.reserve(page.size());
    // Start of the text not yet written to out. The stretch before a hit is appended in one piece,
    // and the rest follows after the loop.
    size_t copied = 0;
    for (size_t at = 0; at < page.size();) {
        const Rule* hit = nullptr;
        // No pattern of one browser begins with the other's, so at most one rule matches at a
        // position.
        for (const Rule& rule : rules)
            if (page.compare(at, rule.pattern.size(), rule.pattern) == 0) hit = &rule;
        if (!hit) {
            ++at;
            continue;
        }
        out.append(page.substr(copied, at - copied));
        out.append(hit->replacement);
        at += hit->pattern.size();
        copied = at;
    }
    out.append(page.substr(copied));
    return out;
}

Text ImportTreeAsPageLines(const CXImportFolder& root) {
    CXArchive archive;
    WriteImportTree(root, archive);
    const Text& text = archive.text();
    // An empty tree must stay empty, without the CR LF, since FillPlaceholderText takes an empty
    // text as a failed import and writes Cannot import.
    return text.empty() ? Text() : u"\r\n" + text;
}

void OfferImports(const KnownFolders& known, InstallOptions& options) {
    options.favoritesFolder = FavoritesFolder(known);
    options.firefoxProfileFolder = FirefoxProfileFolder(known);
    options.importIE = !options.favoritesFolder.empty();
    options.importFirefox = !options.firefoxProfileFolder.empty();
}

namespace {

// One browser's links as page lines. A read too large to hold (past the caps, or out of memory)
// imports nothing, and the panel says "Not imported": the installation goes on whole.
PlaceholderFill ReadForSetup(bool asked, ImportBrowser browser, const Text& folder) {
    PlaceholderFill fill;
    fill.enabled = asked;
    if (!asked || folder.empty()) return fill;
    try {
        const ImportResult result = ReadImportSource(BrowserFolderSource(browser, folder), nullptr);
        if (result.tooLarge != ReadLimit::kNone || result.outOfMemory) return PlaceholderFill();
        fill.pageLines = ImportTreeAsPageLines(*result.root);
    } catch (const std::bad_alloc&) {
        return PlaceholderFill();
    }
    return fill;
}

}  // namespace

void FillImportPlaceholders(const Text& pageFilePath, const InstallOptions& options) {
    Text page;
    if (!ReadTextFile(pageFilePath, page)) return;
    const PlaceholderFill ie =
        ReadForSetup(options.importIE, ImportBrowser::kInternetExplorer, options.favoritesFolder);
    const PlaceholderFill firefox =
        ReadForSetup(options.importFirefox, ImportBrowser::kFirefox, options.firefoxProfileFolder);
    Text filled;
    try {
        filled = FillPlaceholderText(page, ie, firefox);
    } catch (const std::bad_alloc&) {
        filled = FillPlaceholderText(page, PlaceholderFill(), PlaceholderFill());
    }
    WriteTextFile(pageFilePath, filled);
}

bool HasPageFile(const Text& installFolder) {
    std::vector<FolderEntry> entries;
    if (!ListFolder(installFolder, entries)) return false;
    for (const FolderEntry& e : entries) {
        // Lowered first, so PAGE01.INI counts too. The size test asks for something between page
        // and .ini: page01.ini has 10 characters and passes, page.ini has 8 and does not.
        const Text name = LowerAZ(e.name);
        if (!e.isFolder && name.size() > 8 && name.compare(0, 4, u"page") == 0 &&
            name.compare(name.size() - 4, 4, u".ini") == 0)
            return true;
    }
    return false;
}

bool WriteDefaultData(const InstallPaths& paths, std::string_view config, std::string_view page,
                      InstallOptions& options) {
    // A folder that was used keeps its configuration, its pages and (never touched here) its backups.
    const bool keepPages = HasPageFile(paths.installFolder);
    if (!FileExists(paths.configuration) && !WritePackEntry(config, paths.configuration, options)) return false;
    if (!keepPages) {
        if (!WritePackEntry(page, paths.defaultPage, options)) return false;
        // Fills just the page written above; pages kept from earlier use are not rewritten.
        FillImportPlaceholders(paths.defaultPage, options);
    }
    CreateFolderPath(paths.backupFolder);
    return true;
}

bool WriteInstallEntries(const InstallPaths& paths, const InstallEntries& entries, InstallOptions& options) {
    return WritePackEntry(entries.help, paths.helpDocument, options) &&
           WriteDefaultData(paths, entries.config, entries.page, options) &&
           WritePackEntry(entries.uninstaller, paths.uninstaller, options);
}

ShortcutSpec MakeShortcutSpec(const Text& folder, const Text& target) {
    ShortcutSpec shortcut;
    shortcut.folder = WithSeparator(folder);
    shortcut.linkPath = shortcut.folder + kShortcutFileName;
    shortcut.target = target;
    shortcut.description = kProductName;
    const size_t slash = target.rfind(u'\\');
    shortcut.workingDirectory = slash == Text::npos ? Text() : target.substr(0, slash);
    shortcut.iconPath = target;
    shortcut.iconIndex = 0;
    return shortcut;
}

bool UninstallLogWriter::Create(const Text& path) {
    path_ = path;
    bytes_.clear();
    // Writes an empty file, which shows early whether the log can be written and drops what an
    // earlier installation logged.
    return WriteFileAtomic(path_, bytes_);
}

bool UninstallLogWriter::Add(char letter, const Text& path) {
    // Added to the buffer before the write, so a line whose write failed is still part of the next
    // one.
    bytes_ += UninstallLogLine(letter, path);
    return WriteFileAtomic(path_, bytes_);
}

UninstallEntry MakeUninstallEntry(TextView uninstallKeyPath, TextView versionText,
                                  const Text& uninstallerPath) {
    UninstallEntry entry;
    entry.keyPath = Text(uninstallKeyPath) + u"\\" + kProductName;
    entry.displayName = Text(kProductName) + u" " + Text(versionText);
    // Quoted, so that a path with blanks cannot be read as a shorter program path.
    entry.uninstallString = u"\"" + uninstallerPath + u"\"";
    entry.publisher = kPublisher;
    return entry;
}

bool Install(InstallOptions& options, InstallPlatform& platform) {
    const Text running = platform.RunningProgramPath();
    const InstallPaths paths = MakeInstallPaths(options.baseFolder);
    if (!CreateFolderPath(paths.installFolder)) {
        options.errorText = "Cannot create folder [" + Narrow(paths.installFolder) + "]";
        return false;
    }
    UninstallLogWriter log;
    if (!log.Create(paths.uninstallLog)) {
        options.errorText = "Cannot create [" + Narrow(paths.uninstallLog) + "]";
        return false;
    }
    const KnownFolders& known = platform.Folders();
    const Text virtualStore = FindVirtualStoreFolder(known.Profile());
    if (!virtualStore.empty()) log.Add(kLogVirtualStore, virtualStore);

    int markers = 0;
    if (!CopyProgramFile(running, paths.programFile, options, markers)) return false;
    if (markers != 1) platform.ShowInformation(MarkerCountMessage(paths.programFile, markers));

    const InstallEntries entries{platform.PackEntry(kPackHelp), platform.PackEntry(kPackConfig),
                                 platform.PackEntry(kPackDefaultPage), platform.PackEntry(kPackUninstaller)};
    if (!WriteInstallEntries(paths, entries, options)) return false;

    if (options.createDesktopIcon && !known.Desktop().empty()) {
        const ShortcutSpec desktop = MakeShortcutSpec(known.Desktop(), paths.programFile);
        platform.CreateShortcut(desktop);
        log.Add(kLogShortcut, desktop.linkPath);
    }
    if (!known.StartMenuPrograms().empty()) {
        const Text menuFolder = MenuFolder(known.StartMenuPrograms());
        CreateFolderPath(menuFolder);
        const ShortcutSpec menu = MakeShortcutSpec(menuFolder, paths.programFile);
        platform.CreateShortcut(menu);
        log.Add(kLogShortcut, menu.linkPath);
        log.Add(kLogMenuFolder, menuFolder);
    }

    // Logged whether or not the keys could all be written: what was written goes with the rest.
    platform.RegisterScheme(paths.programFile);
    log.Add(kLogRegistryKey, kSchemeKeyLogName);

    const std::string_view version = platform.PackEntry(kPackVersion);
    const std::string_view keyPath = platform.PackEntry(kPackUninstallKey);
    platform.WriteUninstallEntry(MakeUninstallEntry(Widen(keyPath), Widen(version), paths.uninstaller));
    options.installedProgramPath = paths.programFile;
    return true;
}

}  // namespace lc
