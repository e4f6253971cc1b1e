// Resource identifiers of the organizer and its uninstaller.
#pragma once

#define IDI_PROGRAM 128
#define IDI_TRAY 129

#define IDB_SMALL_STRIP 129
#define IDB_BUTTON_STRIP 130
#define IDB_BUTTON_SKIN 134

#define IDD_MAIN 102
#define IDD_HOST 149

#define IDS_ABOUTBOX 101

#define IDC_STATUSBAR 1002
