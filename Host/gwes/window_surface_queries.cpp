// Answers the graphics engine's questions about windows (where a window lies and which part
// of it can be seen) and about system colours, and gives BeginPaint its device contexts.
#include "gwes/internal/window.h"
#include "gwes/internal/window_dc.h"

#if __has_include(<host/window_surface.h>)
#include <host/window_surface.h>

#include <algorithm>

extern "C" HDC WINAPI GetDC(HWND hWnd);
extern "C" int WINAPI ReleaseDC(HWND hWnd, HDC hDC);

namespace host::gwes {
namespace {

RECT screen_client(const Window* window) {
  POINT origin = client_origin(window);
  RECT client = client_rect_in_window(window);
  return {origin.x, origin.y, origin.x + client.right - client.left, origin.y + client.bottom - client.top};
}

RECT screen_window(const Window* window) {
  POINT origin = window_origin(window);
  return {origin.x, origin.y, origin.x + window->rect.right - window->rect.left,
          origin.y + window->rect.bottom - window->rect.top};
}

RECT clip(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// FIXME: windows above (siblings and other top-level windows) do not cut the visible part yet;
// only the ancestors' client areas do.
bool window_surface(HWND hwnd, bool whole_window, WindowSurface& surface) {
  KernelGuard guard(kernel_lock());
  Window* window = find_window(hwnd);
  if (window == nullptr) return false;
  surface.origin = whole_window ? screen_window(window) : screen_client(window);
  RECT visible = surface.origin;
  for (Window* up = window->parent; up != nullptr; up = up->parent)
    visible = clip(visible, up->parent ? screen_client(up) : screen_window(up));
  surface.visible.clear();
  if (is_visible(window) && visible.right > visible.left && visible.bottom > visible.top)
    surface.visible.push_back(visible);
  return true;
}

COLORREF system_color(int index) { return GetSysColor(index); }

HDC paint_dc(HWND window, bool whole_window, const RECT*) {
  return whole_window ? nullptr : GetDC(window);
}

const WindowDcProvider engine_dcs{paint_dc, ReleaseDC};

const bool registered = [] {
  WindowSystemQueries queries;
  queries.window_surface = window_surface;
  queries.system_color = system_color;
  set_window_system_queries(queries);
  install_window_dc_provider(&engine_dcs);
  return true;
}();

}  // namespace
}  // namespace host::gwes
#endif
