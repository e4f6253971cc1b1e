// The uninstaller's work without windows: reading the uninstall log, following the lines that name
// what the installation made, and cleaning the install folder of the program's own files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "util/known_folders.h"
#include "util/text.h"
#include "util/uninstall_log.h"

namespace lc {

// Where the installation puts what it logs, as the shell names the folders on this machine (each
// ends with a backslash, or is empty when the folder is unknown).
struct InstallPlaces {
    Text desktop;
    Text menuFolder;    // the Start menu folder of the program's shortcut
    Text virtualStore;  // the profile's VirtualStore folder
};
InstallPlaces InstallPlacesOf(const KnownFolders& known);

// Whether a line of the log names what the installation makes, and so may be followed: "F" only
// the shortcut "Linkcellar.lnk" on the desktop or in the Start menu folder, "D" only that Start
// menu folder, "V" only a folder below the VirtualStore folder, named plainly (no "." or ".."
// parts, no other separator, drive or stream), "R" only the key of the linkcellar: scheme of the
// current user. Letters A to Z compare in either case.
bool IsLogEntryInPlace(const UninstallLogEntry& entry, const InstallPlaces& places);

// The names the program gives its files in the install folder (the program, the uninstaller, the
// help, the log, config.ini, the page files) and in its backup folder (the backups it names), each
// also as the temporary file it writes first.
bool IsProgramFileName(TextView name);
bool IsProgramBackupFileName(TextView name);

struct UninstallResult {
    bool complete = false;
    std::string errorText;      // "Cannot open " and the log's path when there was no log
    std::vector<Text> kept;     // what stays in the cleaned folders because it is not the program's
    std::vector<Text> skipped;  // the log lines not followed: letter, blank and path
    bool removeSchemeKey = false;  // an "R" line in place: the scheme's key goes (the caller's part)
};

// Cleans the install folder X (ending with a backslash) of the program's files: those of its backup
// folder, that folder, those of X, and X itself when nothing else is left. Everything else stays
// and is noted in `kept`; links are never followed. True when X was removed.
bool CleanInstallFolder(const Text& folder, std::vector<Text>& kept);

// Carries out one line of the log when it names what the installation made, else notes it in
// `skipped`; failures to delete are ignored.
void ApplyUninstallLogEntry(const UninstallLogEntry& entry, const InstallPlaces& places,
                            UninstallResult& result);

// The second stage's file work for the install folder: the log's lines, the log itself and the
// cleaning of the folder. Without a log nothing is removed.
UninstallResult UninstallFiles(const Text& installFolder, const InstallPlaces& places);

// The text of the closing message for the result: "Uninstall complete", or "Uninstall incomplete.
// Some items cannot be removed" with the error text on a second line; then what was kept and
// which log lines were skipped, a few of each by name.
Text UninstallReport(const UninstallResult& result);

inline constexpr char16_t kUninstallerVersion[] = u"1.0";
// The maker's uninstall page on the site ("https://host", no closing slash), with the version.
Text UninstallPageUrl(TextView site);

// The second stage's command line: the temporary copy in quotes, a blank and the install folder.
Text SecondStageCommandLine(const Text& copyPath, const Text& installFolder);
// The install folder from a command line: what follows the program's own path (quoted or not).
Text InstallFolderFromCommandLine(TextView commandLine);

}  // namespace lc
