// Where a window lies on the screen and which part of it can be seen, as the graphics engine
// needs it for the device contexts of GetDC, GetWindowDC and BeginPaint. The engine reads the
// window system's tree of windows itself; a query registered here answers instead (tests give
// windows of their own this way).
#pragma once

#include <windows.h>

#include <vector>

namespace host {

struct WindowSurface {
  RECT origin;                // the client area (or the whole window), screen coordinates
  std::vector<RECT> visible;  // the parts of `origin` that can be seen, screen coordinates
};

// False when the window does not exist. `whole_window` asks for the window rectangle rather
// than the client area.
using WindowSurfaceQuery = bool (*)(HWND window, bool whole_window, WindowSurface& surface);

// Answers in place of the window system's tree; null goes back to the tree.
void set_window_surface_query(WindowSurfaceQuery query);
WindowSurfaceQuery window_surface_query();
// The answer for one window, from the registered query or the window system's tree.
bool window_surface(HWND window, bool whole_window, WindowSurface& surface);

}  // namespace host
