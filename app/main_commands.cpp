/*
 * Lists the main window's commands and the tray menu as two constant tables, each row tying an id
 * and a text to the conditions and the call that belong to it. Conditions and calls are plain
 * functions without state: they get the window through CXMainTarget and ask it afresh each time,
 * so nothing here needs updating when the window or the sync changes. Settings appears in both
 * tables but runs differently, directly from the main table and through Later from the tray, so
 * the two rows are not interchangeable.
 */
#include "app/main_commands.h"

#include "uikit/look.h"

namespace lc {
namespace {

// While the user types in an edit, Ctrl+Z and Ctrl+Y belong to the text there, so the window's
// Undo and Redo are disabled.
bool NotTyping(const CXMainTarget& t) {
    return !t.main.TypingInEdit();
}

// With Hidden this splits the two rows that share kCommandToggleWindow: they run the same call and
// differ only in their text, and exactly one of them applies at a time.
bool Shown(const CXMainTarget& t) {
    return t.main.WindowShown();
}

bool Hidden(const CXMainTarget& t) {
    return !t.main.WindowShown();
}

// Needs a configured sync that is not under way. Before sync is set up, neither sync row is shown;
// once it is set up, "Sync now" gives way to "Stop sync" while one runs.
bool SyncIdle(const CXMainTarget& t) {
    return t.main.SyncSet() && !t.main.SyncRunning();
}

// Does not ask whether sync is set up, so a run still in progress can be stopped even if the
// setting has changed meanwhile.
bool SyncRuns(const CXMainTarget& t) {
    return t.main.SyncRunning();
}

// clang-format off
const CXCommand<CXMainTarget> kMainCommands[] = {
//   id                     text              gesture  key                                image  shown    enabled    checked  run
    {kCommandUndo,          "Undo",           nullptr, {'Z', kKeyCtrl},                   -1,    nullptr, NotTyping, nullptr, [](const CXMainTarget& t) { t.main.Undo(); }},
    {kCommandRedo,          "Redo",           nullptr, {'Y', kKeyCtrl},                   -1,    nullptr, NotTyping, nullptr, [](const CXMainTarget& t) { t.main.Redo(); }},
    {kCommandNextPage,      "Next page",      nullptr, {VK_TAB, kKeyCtrl},                -1,    nullptr, nullptr,   nullptr, [](const CXMainTarget& t) { t.main.StepWithTab(true, false); }},
    {kCommandPreviousPage,  "Previous page",  nullptr, {VK_TAB, kKeyCtrl | kKeyShift},    -1,    nullptr, nullptr,   nullptr, [](const CXMainTarget& t) { t.main.StepWithTab(true, true); }},
    {kCommandAddPage,       "Add Page",       nullptr, {'T', kKeyCtrl},                   -1,    nullptr, nullptr,   nullptr, [](const CXMainTarget& t) { t.main.AddPage(); }},
    {kCommandAddPanel,      "Add Window",     nullptr, {'W', kKeyCtrl},                   -1,    nullptr, nullptr,   nullptr, [](const CXMainTarget& t) { t.main.AddPanel(); }},
    {kCommandShowFind,      "Find",           nullptr, {'F', kKeyCtrl},                   -1,    nullptr, nullptr,   nullptr, [](const CXMainTarget& t) { t.main.ShowFindWindow(); }},
    {kCommandNextPanel,     "Next window",    nullptr, {VK_TAB},                          -1,    nullptr, nullptr,   nullptr, [](const CXMainTarget& t) { t.main.StepWithTab(false, false); }},
    {kCommandPreviousPanel, "Previous window", nullptr, {VK_TAB, kKeyShift},              -1,    nullptr, nullptr,   nullptr, [](const CXMainTarget& t) { t.main.StepWithTab(false, true); }},
    {kCommandHelp,          "Help",           nullptr, {VK_F1},                           -1,    nullptr, nullptr,   nullptr, [](const CXMainTarget& t) { t.main.OpenHelp(); }},
    {kCommandNextPane,      "Next part",      nullptr, {VK_F6},                           -1,    nullptr, nullptr,   nullptr, [](const CXMainTarget& t) { t.main.StepPane(false); }},
    {kCommandPreviousPane,  "Previous part",  nullptr, {VK_F6, kKeyShift},                -1,    nullptr, nullptr,   nullptr, [](const CXMainTarget& t) { t.main.StepPane(true); }},
    {kCommandAbout,         "About",          nullptr, {},                                -1,    nullptr, nullptr,   nullptr, [](const CXMainTarget& t) { t.main.OpenAbout(); }},
    {kCommandSettings,      "Settings",       nullptr, {},                                -1,    nullptr, nullptr,   nullptr, [](const CXMainTarget& t) { t.main.OpenSettings(); }},
};

// The tray's callback can be the shell's sent message: the settings dialog opens from the loop.
const CXCommand<CXMainTarget> kTrayCommands[] = {
//   id                     text           gesture  key  image           shown    enabled  checked  run
    {kCommandToggleWindow,  "Hide Window", nullptr, {},  kImageWindow,   Shown,   nullptr, nullptr, [](const CXMainTarget& t) { t.main.ToggleWindow(); }},
    {kCommandToggleWindow,  "Show Window", nullptr, {},  kImageWindow,   Hidden,  nullptr, nullptr, [](const CXMainTarget& t) { t.main.ToggleWindow(); }},
    {kCommandSettings,      "Settings",    nullptr, {},  kImageSettings, nullptr, nullptr, nullptr, [](const CXMainTarget& t) { t.main.Later(kCommandSettings); }},
    {kCommandSyncNow,       "Sync now",    nullptr, {},  -1,             SyncIdle, nullptr, nullptr, [](const CXMainTarget& t) { t.main.SyncNow(); }},
    {kCommandStopSync,      "Stop sync",   nullptr, {},  -1,             SyncRuns, nullptr, nullptr, [](const CXMainTarget& t) { t.main.StopSync(); }},
    {0,                     nullptr,       nullptr, {},  -1,             nullptr, nullptr, nullptr, nullptr},
    {kCommandExit,          "Exit",        nullptr, {},  kImageCross,    nullptr, nullptr, nullptr, [](const CXMainTarget& t) { t.main.Exit(); }},
};
// clang-format on

}  // namespace

// The array has static storage, so the table stays usable for the whole run.
CXCommandTable<CXMainTarget> MainCommands() {
    return kMainCommands;
}

// An id alone does not pick a single row here, because the window's two rows share one; their
// conditions decide which of them counts.
CXCommandTable<CXMainTarget> TrayCommands() {
    return kTrayCommands;
}

}  // namespace lc
