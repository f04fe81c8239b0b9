// Painting: invalid regions and WM_PAINT.
#pragma once

#include "platform/types.h"

typedef struct tagPAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
} PAINTSTRUCT, *PPAINTSTRUCT, *LPPAINTSTRUCT;
static_assert(sizeof(PAINTSTRUCT) == 64, "PAINTSTRUCT is 64 bytes");

// RedrawWindow flags.
#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800

EXTERN_C HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
EXTERN_C BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
EXTERN_C BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
EXTERN_C BOOL WINAPI InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
EXTERN_C BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect);
EXTERN_C BOOL WINAPI ValidateRgn(HWND hWnd, HRGN hRgn);
EXTERN_C BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
EXTERN_C int WINAPI GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
EXTERN_C BOOL WINAPI UpdateWindow(HWND hWnd);
EXTERN_C BOOL WINAPI RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags);
// GetDC, GetWindowDC and ReleaseDC belong to the graphics engine.
