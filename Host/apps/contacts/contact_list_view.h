// The contacts list's look: the application paints its list box itself (white rows, a
// highlight bar on the selected name) by taking over the list box's painting.
#pragma once

#include <windows.h>

namespace apps {

// Makes the list box paint its rows this way; its other messages go on as before.
void take_over_list_painting(HWND list_box);

// The flood: after each move of the highlight the list paints itself again, every
// flood_interval_ms, until it has painted flood_paints times for the one move (ten times the
// drawing of a move, all of it within the 400 ms that a screen reader waits for the screen to
// settle).
constexpr int flood_paints = 10;
constexpr UINT flood_interval_ms = 30;
void flood_after_each_move();

}  // namespace apps
