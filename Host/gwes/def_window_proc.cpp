// The default window procedure.
#include "gwes/internal/window.h"

#include <algorithm>

namespace host::gwes {
namespace {

LRESULT copy_text_out(HWND hwnd, WPARAM capacity, LPARAM buffer) {
  auto* out = reinterpret_cast<LPWSTR>(buffer);
  if (out == nullptr || capacity == 0) return 0;
  KernelGuard guard(kernel_lock());
  Window* window = find_window(hwnd);
  if (window == nullptr) return 0;
  size_t count = std::min<size_t>(window->text.size(), capacity - 1);
  std::copy_n(window->text.begin(), count, out);
  out[count] = 0;
  return static_cast<LRESULT>(count);
}

// Brushes of class backgrounds below this value name a system colour plus one.
constexpr uintptr_t system_colour_brush_limit = 0x100;

LRESULT erase_background(HWND hwnd, HDC dc) {
  auto brush = reinterpret_cast<HBRUSH>(GetClassLongW(hwnd, GCL_HBRBACKGROUND));
  if (brush == nullptr || dc == nullptr) return 0;
  auto value = reinterpret_cast<uintptr_t>(brush) & ~uintptr_t{SYS_COLOR_INDEX_FLAG};
  if (value != 0 && value < system_colour_brush_limit)
    brush = GetSysColorBrush(static_cast<int>(value - 1) | SYS_COLOR_INDEX_FLAG);
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, brush);
  return 1;
}

// The colours a control draws with when its parent does not choose them.
LRESULT default_control_colours(UINT message, HDC dc) {
  int text = COLOR_WINDOWTEXT;
  int back = COLOR_WINDOW;
  if (message == WM_CTLCOLORBTN) {
    text = COLOR_BTNTEXT;
    back = COLOR_BTNFACE;
  } else if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORDLG || message == WM_CTLCOLORMSGBOX) {
    text = COLOR_STATICTEXT;
    back = COLOR_STATIC;
  } else if (message == WM_CTLCOLORSCROLLBAR) {
    back = COLOR_SCROLLBAR;
  }
  if (dc != nullptr) {
    SetTextColor(dc, GetSysColor(text));
    SetBkColor(dc, GetSysColor(back));
  }
  return reinterpret_cast<LRESULT>(GetSysColorBrush(back));
}

}  // namespace
}  // namespace host::gwes

using namespace host;
using namespace host::gwes;

extern "C" {

LRESULT WINAPI DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  switch (Msg) {
    case WM_SETTEXT: {
      KernelGuard guard(kernel_lock());
      Window* window = find_window(hWnd);
      if (window == nullptr) return FALSE;
      window->text = to_string(reinterpret_cast<LPCWSTR>(lParam));
      return TRUE;
    }
    case WM_GETTEXT:
      return copy_text_out(hWnd, wParam, lParam);
    case WM_GETTEXTLENGTH: {
      KernelGuard guard(kernel_lock());
      Window* window = find_window(hWnd);
      return window ? static_cast<LRESULT>(window->text.size()) : 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(hWnd, &paint);
      EndPaint(hWnd, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return erase_background(hWnd, reinterpret_cast<HDC>(wParam));
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) SetFocus(hWnd);
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_MOUSEACTIVATE:
      return 1;  // MA_ACTIVATE
    case WM_SETCURSOR:  // a parent may decide first; the phone shows no cursor of its own
      if ((GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD) && GetParent(hWnd) != nullptr)
        return SendMessageW(GetParent(hWnd), Msg, wParam, lParam);
      return FALSE;
    case WM_MOUSEWHEEL:  // up the chain of parents until one handles it
      if ((GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD) && GetParent(hWnd) != nullptr)
        return SendMessageW(GetParent(hWnd), Msg, wParam, lParam);
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return default_control_colours(Msg, reinterpret_cast<HDC>(wParam));
  }
  return 0;
}

}  // extern "C"
