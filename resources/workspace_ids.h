// Resource identifiers of the workspace's bars.
#pragma once

#define IDD_TOOLBAR 137
#define IDD_FILTER_BAR 142

// Toolbar controls.
#define IDC_TB_FIND_BOX 2001
#define IDC_TB_EDIT_MODE 2005
#define IDC_TB_GRID 2006
#define IDC_TB_SETTINGS 2007
#define IDC_TB_FIND 2008
#define IDC_TB_HELP 2009
#define IDC_TB_ABOUT 2010

// Quick filter bar controls.
#define IDC_FB_TEXT 2001
#define IDC_FB_CLEAR 2031
#define IDC_FB_LABEL 2036
