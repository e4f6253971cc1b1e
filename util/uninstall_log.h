// The uninstall log that the setup writes into the install folder and the uninstaller follows:
// UTF-8 lines of one letter, a blank and a full path, each ending with CR LF. The places the setup
// logs are named here too, so that the uninstaller follows a line only into a place the setup uses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "util/text.h"

namespace lc {

// The letters of the log's lines.
inline constexpr char kLogVirtualStore = 'V';  // the profile's VirtualStore folder of Program Files
inline constexpr char kLogShortcut = 'F';      // a shortcut the setup made
inline constexpr char kLogMenuFolder = 'D';    // the Start menu folder the setup made
inline constexpr char kLogRegistryKey = 'R';   // the registry key of the linkcellar: scheme

struct UninstallLogEntry {
    char letter = 0;
    Text path;
};

std::string UninstallLogLine(char letter, const Text& path);
// The lines of the log with a known letter, in order. Lines of any length are read whole; other
// letters and lines of three characters or fewer are skipped.
std::vector<UninstallLogEntry> ParseUninstallLog(std::string_view bytes);

// The one registry key the setup makes and logs: the linkcellar: scheme of the current user, as the
// log names it (the root key spelled out) and as the registry functions take it (under that root).
inline constexpr char16_t kSchemeKeyLogName[] = u"HKEY_CURRENT_USER\\Software\\Classes\\linkcellar";
inline constexpr char16_t kSchemeKeyPath[] = u"Software\\Classes\\linkcellar";

// The name of the shortcuts on the desktop and in the Start menu folder.
inline constexpr char16_t kShortcutFileName[] = u"Linkcellar.lnk";
// The Start menu folder that holds the program's shortcut (empty when the Start menu is unknown).
Text MenuFolder(const Text& startMenuPrograms);
// The profile's VirtualStore folder, under which the VirtualStore folders of Program Files lie
// (empty when the profile is unknown).
Text VirtualStoreRoot(const Text& profileFolder);

}  // namespace lc
