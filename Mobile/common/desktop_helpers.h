// Desktop window, menu, font, synchronisation and time functions that the shared source
// calls, in the platform's terms. Each keeps the arguments and result of the desktop
// function it stands in for.
#pragma once

#include <windows.h>

// The window's first child.
HWND ce_GetTopWindow(HWND window);
// The number of items, counted by position (at most 256).
int ce_GetMenuItemCount(HMENU menu);
// The item's text (by position when flags hold MF_BYPOSITION) and its length; 0 when the
// menu is empty, the item is missing or has no text.
int ce_GetMenuString(HMENU menu, UINT item, LPWSTR buffer, int size, UINT flags);
// The item's state (by position when flags hold MF_BYPOSITION); 0xFFFFFFFF when the item is
// missing.
UINT ce_GetMenuState(HMENU menu, UINT item, UINT flags);
// A font from the fourteen values of its logical-font record.
HFONT ce_CreateFont(int height, int width, int escapement, int orientation, int weight,
                    DWORD italic, DWORD underline, DWORD strike_out, DWORD character_set,
                    DWORD output_precision, DWORD clip_precision, DWORD quality,
                    DWORD pitch_and_family, LPCWSTR face_name);
// Opens an existing named semaphore; null with ERROR_SEM_NOT_FOUND when there is none.
HANDLE ce_OpenSemaphore(DWORD access, BOOL inherit, LPCWSTR name);
// The platform's millisecond tick count.
DWORD ce_GetTickCount();
// The local time as seconds since 1970-01-01 00:00, also stored through `out` when given.
DWORD SecondsSince1970(DWORD* out);

// The system's folder (special folder 36), copied into `buffer` when its length is at most
// `size`; returns the length of the buffer's text.
UINT ce_GetWindowsDirectory(LPWSTR buffer, UINT size);
