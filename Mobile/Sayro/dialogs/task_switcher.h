// The task switcher: a list of the running programs' windows, opened by Alt+Tab (then Tab
// moves through it and releasing Alt switches) or from the reader's popup menu.
#pragma once

#include <windows.h>

constexpr UINT_PTR TASK_SWITCHER_TIMER = 13;
constexpr UINT TASK_SWITCHER_PERIOD_MS = 250;
constexpr int TASK_SWITCHER_TITLE_LENGTH = 255;

// Runs the task switcher modally (`alt_tab_mode` 1 from Alt+Tab); nothing while it is open.
void show_task_switcher(int alt_tab_mode);
// The task switcher's dialog while it is open, else null.
HWND task_switcher_window();
// 1 when the window is listed (a visible top-level window without owner, not a tool window
// nor marked with extended style bit 0x4, with a title); its title, cut at 255 characters,
// goes into `title` (room for 256).
int task_switcher_lists(HWND window, WCHAR* title);
// The window a switch to `selected` brings forward: its topmost visible owned pop-up (along
// the chain of owned pop-ups above it), else itself.
HWND task_switch_target(HWND selected);
