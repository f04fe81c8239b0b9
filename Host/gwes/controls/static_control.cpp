// The static control: a text (kept by the default procedure) or an image.
#include "gwes/controls/control_painting.h"
#include "gwes/internal/controls.h"

namespace host::gwes {

LRESULT static_control_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFONT:
    case WM_GETFONT: return control_font_message(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_PAINT:
      paint_static(hwnd);
      return 0;
    case STM_SETIMAGE: return SetWindowLongW(hwnd, 0, static_cast<LONG>(lParam));
    case STM_GETIMAGE: return GetWindowLongW(hwnd, 0);
    case WM_LBUTTONDOWN:
      if (GetWindowLongW(hwnd, GWL_STYLE) & SS_NOTIFY) notify_parent(hwnd, STN_CLICKED);
      return 0;
    case WM_SETTEXT: {
      LRESULT done = DefWindowProcW(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return done;
    }
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace host::gwes
