// Resource identifiers of the property dialogs, the colour picker, the find dialog, help and about.
#pragma once

#define IDD_EDIT_PAGE 131
#define IDD_COLOR_PICK_CTL 132
#define IDD_COLOR_PICK 133
#define IDD_EDIT_WEB_LINK 134
#define IDD_FIND 138
#define IDD_EDIT_WINDOW 139
#define IDD_EDIT_FILE_LINK 143
#define IDD_ABOUT 100
#define IDD_HELP 150

// The web view of the help and about dialogs.
#define IDC_WEB_VIEW 1003

// Property dialogs.
#define IDC_ED_NAME 2001
#define IDC_ED_URL 2002
#define IDC_ED_COLOR 2002
#define IDC_ED_TARGET 2007
#define IDC_ED_BROWSE 2008

// Colour swatch and colour dialog.
#define IDC_CP_BUTTON 2003
#define IDC_CP_GREEN 2002
#define IDC_CP_RED 2004
#define IDC_CP_BLUE 2005
#define IDC_CP_PREVIOUS 2037
#define IDC_CP_CURRENT 2038
#define IDC_CP_RED_LABEL 2039
#define IDC_CP_GREEN_LABEL 2040
#define IDC_CP_BLUE_LABEL 2041
#define IDC_CP_PREVIOUS_LABEL 2042
#define IDC_CP_CURRENT_LABEL 2043

// Find dialog.
#define IDC_FD_TEXT 2001
#define IDC_FD_LIST 2006
#define IDC_FD_RESULT 2029
#define IDC_FD_LABEL 2044
