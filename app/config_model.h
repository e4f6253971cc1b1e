// The organizer's settings and the window state kept in config.ini.
#pragma once

#include <string>
#include <vector>

#include "dialogs/find_model.h"
#include "dialogs/hotkey_model.h"
#include "model/archive.h"
#include "model/sync.h"
#include "util/text.h"

namespace lc {

using ConfigRect = Rect;

// The program's settings (the application holds them, app/application.h); the dialogs and bars
// change these, never the file.
struct Settings {
    int editMode = 1;
    int gridSnap = 1;
    int gridSize = 15;  // 0: no snapping while it stays so; read into 0 to 100, as the settings page allows
    int taskbarShow = 1;
    Text exportFolder;
    Text exportFile = u"export";
    std::string updateCheck;  // "%04d-%02d-%02d" or empty
    std::vector<Text> autoBackup;
    Text hotKey = kDefaultHotKeyText;  // as the file holds it; files from before it lack the key
    SyncSettings sync;                 // written only once a place is chosen
};

// What the main window and the find dialog keep of themselves in the file.
struct WindowConfig : FindPlacement {
    int pagCount = 0;
    int pagCurrent = 0;
    ConfigRect pos;
    int posState = -1;  // -1 missing or invalid (start maximised), 0 normal, 1 maximised, 2 minimised
};

// Parses the text of config.ini (as ReadTextFile gives it). `desktopFolder` is the default of
// exportFolder when the key is missing.
void ReadConfig(const Text& text, const Text& desktopFolder, Settings& settings, WindowConfig& window);
// The text of config.ini, keys in their fixed order.
Text WriteConfig(const Settings& settings, const WindowConfig& window);

// The text of config.ini after a restore of `pageCount` pages outside the program: the page count
// set, the first page current, every other line kept as it was.
Text WithRestoredPages(TextView text, int pageCount);
// The same with the current page given and, when `autoBackup` is given, that list of backups.
Text WithPages(TextView text, int pageCount, int pageCurrent, const std::vector<Text>* autoBackup);

// Whole-file forms: a missing or unreadable file gives the defaults; saving is atomic.
void LoadConfigFile(const Text& path, const Text& desktopFolder, Settings& settings, WindowConfig& window);
bool SaveConfigFile(const Text& path, const Settings& settings, const WindowConfig& window);

}  // namespace lc
