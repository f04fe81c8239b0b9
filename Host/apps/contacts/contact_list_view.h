// The contacts list's look: the application paints its list box itself (white rows, a
// highlight bar on the selected name) by taking over the list box's painting.
#pragma once

#include <windows.h>

namespace apps {

// Makes the list box paint its rows this way; its other messages go on as before.
void take_over_list_painting(HWND list_box);

}  // namespace apps
