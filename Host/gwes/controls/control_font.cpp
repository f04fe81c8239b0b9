// The font of a standard control or a dialog: WM_SETFONT gives it, WM_GETFONT answers it, and
// the control paints its texts with it. A window that was given none answers null and paints
// with the system font. The window does not own the font; whoever made it deletes it.
#include "gwes/controls/control_painting.h"
#include "gwes/internal/controls.h"
#include "gwes/internal/window.h"

namespace host::gwes {

HFONT control_font(HWND hwnd) {
  KernelGuard guard(kernel_lock());
  Window* window = find_window(hwnd);
  return window ? window->font : nullptr;
}

HFONT font_to_paint_with(HWND hwnd) {
  HFONT font = control_font(hwnd);
  return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

LRESULT set_control_font(HWND hwnd, WPARAM font, LPARAM redraw) {
  {
    KernelGuard guard(kernel_lock());
    Window* window = find_window(hwnd);
    if (window == nullptr) return 0;
    window->font = reinterpret_cast<HFONT>(font);
  }
  if (LOWORD(redraw)) InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT control_font_message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETFONT) return reinterpret_cast<LRESULT>(control_font(hwnd));
  return set_control_font(hwnd, wParam, lParam);
}

FontInDc::FontInDc(HWND hwnd, HDC dc)
    : dc_(dc), previous_(SelectObject(dc, font_to_paint_with(hwnd))) {}

FontInDc::~FontInDc() {
  if (previous_ != nullptr) SelectObject(dc_, previous_);
}

int font_line_height(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
  int height = control_line_height(dc);
  SelectObject(dc, previous);
  DeleteDC(dc);
  return height;
}

}  // namespace host::gwes
