// How the standard controls draw themselves through the graphics engine: each paints its whole
// client area on WM_PAINT with the colours its parent chooses through WM_CTLCOLOR*.
#pragma once

#include <windows.h>

namespace host::gwes {

// Asks the control's parent for the colours of `message` (WM_CTLCOLORBTN, ...), set in `dc`;
// the default procedure answers when the parent does not.
HBRUSH control_colours(HWND control, HDC dc, UINT message);

void paint_static(HWND control);
void paint_button(HWND control);
void paint_list_box(HWND control);
void paint_combo_box(HWND control);

// Height of one text line in the control's device context.
int control_line_height(HDC dc);

}  // namespace host::gwes
