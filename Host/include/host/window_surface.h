// What the graphics engine asks of the window system: where a window lies on the screen and
// which part of it can be seen (for the device contexts of GetDC, GetWindowDC and BeginPaint),
// and the current system colours (for system colour brushes). The window system registers its
// answers at start-up; until then window device contexts cannot be made and system colours are
// the phone's defaults.
#pragma once

#include <windows.h>

#include <vector>

namespace host {

struct WindowSurface {
  RECT origin;                // the client area (or the whole window), screen coordinates
  std::vector<RECT> visible;  // the parts of `origin` that can be seen, screen coordinates
};

struct WindowSystemQueries {
  // False when the window does not exist. `whole_window` asks for the window rectangle
  // rather than the client area.
  bool (*window_surface)(HWND window, bool whole_window, WindowSurface& surface) = nullptr;
  // The colour of a system colour index (without the index flag).
  COLORREF (*system_color)(int index) = nullptr;
};

void set_window_system_queries(const WindowSystemQueries& queries);
WindowSystemQueries window_system_queries();

}  // namespace host
