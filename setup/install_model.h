// The installation without windows: its paths, folder creation, the marker-free program copy, the
// default files, the browser links in the default page, the uninstall log and the uninstall entry.
#pragma once

#include <string>
#include <string_view>

#include "exchange/import_folder.h"
#include "util/known_folders.h"
#include "util/text.h"
#include "util/uninstall_log.h"
#include "win/registry.h"
#include "win/shell_link.h"

namespace lc {

struct InstallOptions {
    Text baseFolder;  // ends with a backslash, or is empty
    std::string errorText;
    Text installedProgramPath;
    bool createDesktopIcon = true;
    // Off until the options page sets them from what it finds.
    bool runAfterInstall = false;
    bool importIE = false;
    bool importFirefox = false;
    Text favoritesFolder;
    Text firefoxProfileFolder;
};

struct InstallPaths {
    Text installFolder;  // ends with a backslash
    Text programFile;
    Text helpDocument;
    Text configuration;
    Text defaultPage;
    Text backupFolder;  // ends with a backslash
    Text uninstallLog;
    Text uninstaller;
};
InstallPaths MakeInstallPaths(const Text& baseFolder);
// The same names in a folder of its own (ending with a backslash).
InstallPaths InstallPathsIn(const Text& folder);

// The VirtualStore folder of the user's Program Files ("Program Files\", else "Program Files (x86)\"),
// or empty when the user has neither.
Text FindVirtualStoreFolder(const Text& profileFolder);

// Creates the folder and every missing parent; a folder that exists counts as created.
bool CreateFolderPath(const Text& path);

// The bytes 77 EE EE 11 of the setup marker, the value 0x11EEEE77 as the program file holds it.
// They are put together at run time: as a constant they would be a second copy of the marker in
// the program file, which the installer would then also clear.
std::string SetupMarkerBytes();
// Replaces every occurrence of the marker by four zero bytes and returns how many there were.
int ClearSetupMarkers(std::string& bytes);
// Copies the program file with its setup markers cleared; `markersCleared` receives their count.
// A copy in which no marker was found is removed again and the copy fails: it would run the setup
// at every start.
bool CopyProgramFile(const Text& source, const Text& destination, InstallOptions& options,
                     int& markersCleared);
// The information shown when the count is not exactly one: "%s %d".
std::string MarkerCountMessage(const Text& destination, int count);

// Writes a pack entry (given without its closing NUL) as a complete file.
bool WritePackEntry(std::string_view entry, const Text& path, InstallOptions& options);

// What takes the place of one browser's placeholder in the default page.
struct PlaceholderFill {
    bool enabled = false;  // the import was asked for
    Text pageLines;        // the imported links as page lines; empty when nothing could be read
};
// Fills both placeholders of the default page's text. Both are found in the text as it was given, so
// nothing that the first import inserts is ever taken for the second placeholder.
Text FillPlaceholderText(TextView page, const PlaceholderFill& ie, const PlaceholderFill& firefox);
// An import tree as page lines: every record line preceded by CR LF; empty for an empty tree.
Text ImportTreeAsPageLines(const CXImportFolder& root);
// Reads the two browsers as the options say and fills the placeholders of the page file. A browser
// whose folder is unknown (empty) is not read and counts as a failed import.
void FillImportPlaceholders(const Text& pageFilePath, const InstallOptions& options);
// The browser folders and imports as the setup wizard first offers them: each import on exactly
// when its folder is known.
void OfferImports(const KnownFolders& known, InstallOptions& options);
// The data an installation leaves in the program's folder: the default configuration and page (pack
// entries, without their closing NUL), the page's placeholders filled, and the backup folder. A
// configuration that is there already stays, and so do the pages: the default page is written only
// when the folder holds no page file yet.
bool WriteDefaultData(const InstallPaths& paths, std::string_view config, std::string_view page,
                      InstallOptions& options);
// Whether the install folder already holds a page file (an earlier installation that was used).
bool HasPageFile(const Text& installFolder);

// The pack entries an installation writes as files, each without its closing NUL.
struct InstallEntries {
    std::string_view help;
    std::string_view config;
    std::string_view page;
    std::string_view uninstaller;
};
// Everything from the pack that an installation writes into its folder, in its order: the help,
// the default data (as WriteDefaultData keeps what a used folder holds) and the uninstaller.
bool WriteInstallEntries(const InstallPaths& paths, const InstallEntries& entries, InstallOptions& options);

ShortcutSpec MakeShortcutSpec(const Text& folder, const Text& target);

// The uninstall log: UTF-8 lines of a letter, a blank and a full path, each ending with CR LF. The
// file is rewritten whole after every line, so it always holds what was logged so far.
class UninstallLogWriter {
public:
    bool Create(const Text& path);
    bool Add(char letter, const Text& path);

private:
    Text path_;
    std::string bytes_;
};

UninstallEntry MakeUninstallEntry(TextView uninstallKeyPath, TextView versionText,
                                  const Text& uninstallerPath);

// What the installation needs of the platform.
class InstallPlatform {
public:
    virtual ~InstallPlatform() = default;
    virtual Text RunningProgramPath() = 0;
    virtual const KnownFolders& Folders() = 0;
    // A pack entry without its closing NUL.
    virtual std::string_view PackEntry(int number) = 0;
    virtual bool CreateShortcut(const ShortcutSpec& shortcut) = 0;
    virtual void WriteUninstallEntry(const UninstallEntry& entry) = 0;
    // Registers the linkcellar: scheme for the current user to start the program; false on failure.
    virtual bool RegisterScheme(const Text& programPath) = 0;
    virtual void ShowInformation(const std::string& message) = 0;
};

// Installs the running program under options.baseFolder. On failure errorText holds the message; on
// success installedProgramPath is set. Nothing is undone after a failure. Over an earlier
// installation the user's config.ini, pages and backups stay as they are; the program, the help and
// the uninstaller are replaced. A known folder the platform has not (empty) skips its shortcut.
bool Install(InstallOptions& options, InstallPlatform& platform);

}  // namespace lc
