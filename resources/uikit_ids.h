// Resource identifiers of the UI kit's own dialogs.
#pragma once

#define IDD_MESSAGE_BOX 135
#define IDC_MB_TEXT 10001
#define IDC_MB_ICON 10002
#define IDC_MB_BUTTON1 20003
#define IDC_MB_BUTTON2 20004
#define IDC_MB_BUTTON3 20005
