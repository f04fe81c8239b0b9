// The common controls' start-up calls. InitCommonControls is export 1 of commctrl.dll;
// InitCommonControlsEx is exported by name from comctl32.dll.
#pragma once

#include <windows.h>

typedef struct tagINITCOMMONCONTROLSEX {
  DWORD dwSize;  // sizeof(INITCOMMONCONTROLSEX)
  DWORD dwICC;   // ICC_* classes to register
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;
static_assert(sizeof(INITCOMMONCONTROLSEX) == 8, "INITCOMMONCONTROLSEX layout");

#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_UPDOWN_CLASS 0x00000010
#define ICC_BAR_CLASSES 0x00000004
#define ICC_DATE_CLASSES 0x00000100

EXTERN_C void WINAPI InitCommonControls(void);
EXTERN_C BOOL WINAPI InitCommonControlsEx(LPINITCOMMONCONTROLSEX lpInitCtrls);
