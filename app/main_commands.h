// The application's commands: the main window's keys and WM_COMMAND ids, and the tray menu, as
// tables of the workspace's row type (workspace/command_table.h). The main window answers both
// from here and does what a row asks through CXMainActions.
#pragma once

#include "workspace/command_table.h"

namespace lc {

// What the application's commands ask of the main window.
class CXMainActions {
public:
    virtual ~CXMainActions() = default;
    virtual void AddPage() = 0;
    virtual void AddPanel() = 0;  // at the mouse pointer
    virtual void ShowFindWindow() = 0;
    // Tab and Ctrl+Tab with Shift or not: the next or previous panel, or page.
    virtual void StepWithTab(bool page, bool back) = 0;
    // F6: the next or previous part of the window.
    virtual void StepPane(bool back) = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    // An edit box has the keyboard and takes back its own typing.
    virtual bool TypingInEdit() const = 0;
    virtual void OpenHelp() = 0;
    virtual void OpenAbout() = 0;
    // The settings dialog, once: a second request while it runs is ignored.
    virtual void OpenSettings() = 0;
    // The command posted to the main window, to run from its loop once the caller is through.
    virtual void Later(int command) = 0;
    virtual bool WindowShown() const = 0;
    virtual void ToggleWindow() = 0;
    virtual bool SyncSet() const = 0;
    virtual void SyncNow() = 0;
    virtual bool SyncRunning() const = 0;
    virtual void StopSync() = 0;
    virtual void Exit() = 0;
};

struct CXMainTarget {
    CXMainActions& main;
};

// The main window's keys and the ids it takes as WM_COMMAND (the page's and panel's Undo and Redo,
// the system menu's About, F1's help).
CXCommandTable<CXMainTarget> MainCommands();
// The tray icon's menu.
CXCommandTable<CXMainTarget> TrayCommands();

}  // namespace lc
