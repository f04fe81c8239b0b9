// The reader's shared windows, as every part of the reader sees them: the reader's windows, the
// open modal dialog, window titles, and message boxes after any running action wait has ended.
#pragma once

#include <windows.h>

// The reader's windows as their owners make them; null until then.
struct READER_WINDOWS {
  HWND main_window;    // the reader's main (title) window
  HWND reader_window;  // the hidden window that receives the reader's messages
  HWND menu_dialog;    // the reader's menu dialog while it is open
  HWND ok_dialog;      // the further dialog that is closed with an OK command, while open
};
extern READER_WINDOWS reader_windows;

// The reader's open modal dialog, or null.
extern HWND active_dialog;

// Ends a running action wait before a message box or dialog shows; the reader window
// installs it (null: no wait can run).
void set_action_wait_ender(void (*end_wait)());
void end_running_action_wait();

// Ends a running action wait, then shows the message box; its result.
int reader_message_box(HWND owner, const WCHAR* text, const WCHAR* title, UINT style);

// Sets the window's text (empty for null); the main window follows the active dialog's.
void set_window_title(HWND window, const WCHAR* text);
