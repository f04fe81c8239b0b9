// The input method manager: a window's input context with its composition string and the
// input method's escapes.
#pragma once

#include "platform/types.h"

DECLARE_HANDLE(HIMC);

#define GCS_COMPSTR 0x0008
#define GCS_CURSORPOS 0x0080
#define GCS_DELTASTART 0x0100

#define IMM_ERROR_NODATA (-1)
#define IMM_ERROR_GENERAL (-2)

// The escape that reads the input mode of the context as one word.
#define IME_ESC_GET_MODE 0x0801

EXTERN_C HIMC WINAPI ImmGetContext(HWND hWnd);
EXTERN_C BOOL WINAPI ImmReleaseContext(HWND hWnd, HIMC hIMC);
EXTERN_C LONG WINAPI ImmGetCompositionStringW(HIMC hIMC, DWORD dwIndex, LPVOID lpBuf, DWORD dwBufLen);
EXTERN_C LRESULT WINAPI ImmEscapeW(HKL hKL, HIMC hIMC, UINT uEscape, LPVOID lpData);
