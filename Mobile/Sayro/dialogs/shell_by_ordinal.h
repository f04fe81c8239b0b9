// The shell's functions that the reader's dialogs bind by ordinal: the menu bar's creation
// and the full-screen windows' activation and setting-change handlers. Each answers FALSE when
// the shell library or the export is missing.
#pragma once

#include <windows.h>

#include <aygshell.h>

BOOL shell_create_menu_bar(SHMENUBARINFO* info);
BOOL shell_handle_activate(HWND window, WPARAM wparam, LPARAM lparam, SHACTIVATEINFO* record, DWORD flags);
BOOL shell_handle_setting_change(HWND window, WPARAM wparam, LPARAM lparam, SHACTIVATEINFO* record);
// The shell's font size in pixels (its UI metrics); 13 when the shell cannot tell.
int shell_font_size_pixels();
// Labels a menu bar's button (0 left, 1 right) with a prompt's text.
void label_menu_bar_button(HWND bar, int index, int prompt);
// How much of the window's client area, from its bottom up, the menu bar covers (0 without a
// bar or when the bar lies below the window).
int menu_bar_cover(HWND window, HWND bar);
