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
      return 1;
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
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      // FIXME: the graphics engine's system colour brushes are not there yet.
      return 0;
  }
  return 0;
}

}  // extern "C"
