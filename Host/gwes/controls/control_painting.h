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
// Height of one text line in `font` (the system font for null).
int font_line_height(HFONT font);

// The font given with WM_SETFONT, or null; the font to paint with (the system font for null).
HFONT control_font(HWND hwnd);
HFONT font_to_paint_with(HWND hwnd);
// WM_SETFONT and WM_GETFONT as every standard control and dialog answers them.
LRESULT control_font_message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The window's font selected into a device context for the scope.
class FontInDc {
 public:
  FontInDc(HWND hwnd, HDC dc);
  ~FontInDc();
  FontInDc(const FontInDc&) = delete;
  FontInDc& operator=(const FontInDc&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace host::gwes
