// Resource identifiers of the organizer and its uninstaller.
#pragma once

#define IDI_PROGRAM 128
#define IDI_TRAY 129

#define IDB_SMALL_STRIP 129
#define IDB_BUTTON_STRIP 130
#define IDB_BUTTON_SKIN 134

// Pictures the web view reads from the program file (resource type IMG).
#define IDR_IMG_MAKER_LOGO 144
#define IDR_IMG_PRODUCT_LOGO 152

#define IDD_MAIN 102
#define IDD_HOST 149

#define IDS_ABOUTBOX 101

#define IDC_STATUSBAR 1002
