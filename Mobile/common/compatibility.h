// Desktop window-system functions that the shared source calls and the phone's platform lacks
// or offers in another form, each mapped onto what the platform has; plus the display power
// switch. Each keeps the arguments and result of the desktop function it stands in for.
#pragma once

#include <windows.h>

// Creates `new_folder`; the template folder is ignored.
BOOL ce_CreateDirectoryEx(LPCWSTR template_folder, LPCWSTR new_folder,
                          LPSECURITY_ATTRIBUTES security);
// Plays the default message sound; frequency and duration are ignored.
BOOL ce_Beep(DWORD frequency, DWORD duration);
// The extended display-settings change of the primary display.
LONG ce_ChangeDisplaySettings(LPDEVMODEW mode, DWORD flags);
// A solid brush of the colour; the hatch style is ignored.
HBRUSH ce_CreateHatchBrush(int hatch_style, COLORREF colour);
// With a window, the platform's redraw of it. With none, a topmost window briefly covers the
// rectangle (the whole screen without one), so that everything beneath repaints, and every
// top-level window is redrawn with `flags`; the result is then TRUE.
BOOL ce_RedrawWindow(HWND window, const RECT* update, HRGN region, UINT flags);
// The key scan code of a character through the keyboard driver's library named in the
// registry: low byte the virtual key, high byte the shift state; 0 when no library serves.
SHORT ce_VkKeyScan(WCHAR character);
// Folder browsing is not offered: says so in a message box and returns null.
LPVOID ce_SHBrowseForFolder(LPVOID browse_information);

// Graphics the platform lacks: nothing is done. Callers take a null region as no region.
int ce_GetDIBits(HDC dc, HBITMAP bitmap, UINT first_line, UINT lines, LPVOID bits,
                 LPBITMAPINFO info, UINT usage);
int ce_SetMapMode(HDC dc, int mode);
HRGN ce_CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN ce_CreatePolygonRgn(const POINT* points, int count, int fill_mode);

// Switches the display on or off through the display driver's power escape.
void set_screen_power(BOOL on);

// Inserts a desktop menu item record through the platform's plainer menu insertion (flags and
// identifier as menu_item_insertion composes them; the record's text pointer as the text).
BOOL ce_InsertMenuItem(HMENU menu, UINT item, BOOL by_position, LPCMENUITEMINFOW info);
