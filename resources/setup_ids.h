// Resource identifiers of the setup wizard and its two pages.
#pragma once

#define IDD_SETUP 136
#define IDD_SETUP_LICENSE 140
#define IDD_SETUP_OPTIONS 141

#define IDB_SETUP_SEPARATOR 141
#define IDB_SETUP_HEADER 142

// Wizard frame.
#define IDC_SETUP_HEADER 1023
#define IDC_SETUP_PAGE_AREA 2036
#define IDC_SETUP_PROGRESS 2029
#define IDC_SETUP_BACK 1069

// Licence page.
#define IDC_SETUP_LICENSE_VIEW 1005

// Options page.
#define IDC_SETUP_FOLDER_TEXT 1007
#define IDC_SETUP_CHANGE 1006
#define IDC_SETUP_IMPORT_IE 1008
#define IDC_SETUP_IMPORT_FIREFOX 1010
#define IDC_SETUP_DESKTOP_ICON 1005
#define IDC_SETUP_RUN_AFTER 1009
