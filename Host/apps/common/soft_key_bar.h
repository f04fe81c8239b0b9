// The bar at the bottom of a phone application's screen that names what the two soft keys
// do, drawn by the application itself.
#pragma once

#include <windows.h>

namespace apps {

constexpr int soft_key_bar_height = 26;

// The bar's rectangle at the bottom of `client`.
RECT soft_key_bar_rect(const RECT& client);
// Draws the bar with the left and right soft keys' labels.
void draw_soft_key_bar(HDC dc, const RECT& client, LPCWSTR left, LPCWSTR right);

}  // namespace apps
