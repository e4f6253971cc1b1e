// Resource identifiers of the property dialogs, the colour picker, the find dialog, help and about,
// and the settings.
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
#define IDC_FD_DUPLICATES 2047
#define IDC_FD_CHECK 2048
#define IDC_FD_REVIEW 2049

// Settings dialog and its pages.
#define IDD_SETTINGS 144
#define IDD_SETTINGS_GENERAL 145
#define IDD_SETTINGS_IMPORT 146
#define IDD_SETTINGS_EXPORT 147
#define IDD_SETTINGS_BACKUP 148
#define IDC_SET_TABS 1002
#define IDC_SET_HEADING 2045

#define IDC_SG_SNAP 2009
#define IDC_SG_EDIT_MODE 2010
#define IDC_SG_GRID_SIZE 2011
#define IDC_SG_TASKBAR 2030
#define IDC_SG_TRAY 2031
#define IDC_SG_BOTH 2032
#define IDC_SG_HOTKEY 2046

#define IDC_SI_IE_FOLDER 2012
#define IDC_SI_IE_BROWSE 2013
#define IDC_SI_IE 2014
#define IDC_SI_FF 2015
#define IDC_SI_FF_FOLDER 2016
#define IDC_SI_FF_BROWSE 2017
#define IDC_SI_EXCLUDE 2018
#define IDC_SI_TARGET 2019
#define IDC_SI_CHROMIUM 2046
#define IDC_SI_CHROMIUM_LIST 2047
#define IDC_SI_FILE 2048
#define IDC_SI_FILE_PATH 2049
#define IDC_SI_FILE_BROWSE 2050
#define IDC_SI_PROGRESS 2051

#define IDC_SE_BROWSE 2008
#define IDC_SE_PAGE 2019
#define IDC_SE_FOLDER 2020
#define IDC_SE_FILE 2021
#define IDC_SE_VIEW 2022

#define IDC_SB_LIST 2006
#define IDC_SB_BROWSE 2009
#define IDC_SB_NAME 2021
#define IDC_SB_RESTORE 2023
#define IDC_SB_BACKUP 2024
#define IDC_SB_FOLDER 2026
