// A full-screen dialog taller than the screen: its vertical scroll bar moves the dialog's
// contents, and a control that takes the focus out of sight is scrolled just into view.
#pragma once

#include <windows.h>

#include <aygshell.h>

constexpr UINT_PTR FULL_SCREEN_SCROLL_TIMER = 12;
constexpr UINT FULL_SCREEN_SCROLL_PERIOD_MS = 259;

// Kept by the dialog that scrolls.
struct FULL_SCREEN_SCROLLING {
  int total_height;      // the client height at creation
  int client_height;
  int largest_position;
  int position;
  UINT_PTR timer;
  SHACTIVATEINFO shell;  // the shell's record of the full-screen window
};

// Called by the dialog's procedure with every message before its own handling; 1 when the
// message was the dialog's scrolling and is handled.
int scroll_full_screen_dialog(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam,
                              FULL_SCREEN_SCROLLING* scrolling);
