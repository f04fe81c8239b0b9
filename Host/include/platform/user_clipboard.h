// The clipboard. Data is handed over as a block from LocalAlloc: after SetClipboardData
// succeeds the block belongs to the clipboard (EmptyClipboard frees it); after a failure it is
// still the caller's.
#pragma once

#include "types.h"

#define CF_TEXT 1
#define CF_UNICODETEXT 13

EXTERN_C BOOL WINAPI OpenClipboard(HWND hWndNewOwner);
EXTERN_C BOOL WINAPI CloseClipboard(void);
EXTERN_C BOOL WINAPI EmptyClipboard(void);
EXTERN_C HANDLE WINAPI SetClipboardData(UINT uFormat, HANDLE hMem);
EXTERN_C HANDLE WINAPI GetClipboardData(UINT uFormat);
