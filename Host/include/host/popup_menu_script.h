// Pop-up menus answered from a script: tests queue the item chosen at each next pop-up (0:
// dismissed) and read back which pop-ups were asked for.
#pragma once

#include <windows.h>

#include <host/recorders.h>

#include <vector>

namespace host {

struct PopupMenuCall {
  HMENU menu;
  UINT flags;
  int x;
  int y;
  HWND owner;
  UINT chosen;
};

void script_popup_menu_choices(const std::vector<UINT>& choices);
// With `show` (the simulated phone asks for it at its boot), a pop-up without a queued choice
// is shown as a list of its items that the keys choose from; without it, it is dismissed.
void show_popup_menus(bool show);
// The pop-ups asked for since the last call, oldest first (the most recent
// recorded_events_limit of them).
std::vector<PopupMenuCall> take_popup_menu_calls();

}  // namespace host
