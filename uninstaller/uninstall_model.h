// The uninstaller's work without windows: reading the uninstall log, acting on it and cleaning the
// install folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "util/text.h"

namespace lc {

struct UninstallLogEntry {
    char letter = 0;  // 'F' file, 'D' folder, 'V' VirtualStore folder
    Text path;
};

// The lines of the log with a known letter, in order. Lines of any length are read whole; other
// letters and lines of three characters or fewer are skipped.
std::vector<UninstallLogEntry> ParseUninstallLog(std::string_view bytes);

// Cleans the install folder X (ending with a backslash): the backups in X + "backup\", that folder,
// the "*.ini" files, the program's three files, and X itself. True when X was removed.
bool CleanInstallFolder(const Text& folder);

// Carries out one line of the log; failures are ignored.
void ApplyUninstallLogEntry(const UninstallLogEntry& entry);

struct UninstallResult {
    bool complete = false;
    std::string errorText;  // "Cannot open " and the log's path when there was no log
};
// The second stage's file work for the install folder: the log's lines, the log itself and the
// cleaning of the folder. Without a log nothing is removed.
UninstallResult UninstallFiles(const Text& installFolder);

// The text of the closing message for the result: "Uninstall complete", or "Uninstall incomplete.
// Some items cannot be removed" with the error text on a second line.
std::string UninstallReport(const UninstallResult& result);

inline constexpr char16_t kUninstallerVersion[] = u"1.0";
// The maker's uninstall page on the site ("https://host", no closing slash), with the version.
Text UninstallPageUrl(TextView site);

// The second stage's command line: the temporary copy in quotes, a blank and the install folder.
Text SecondStageCommandLine(const Text& copyPath, const Text& installFolder);
// The install folder from a command line: what follows the program's own path (quoted or not).
Text InstallFolderFromCommandLine(TextView commandLine);

}  // namespace lc
