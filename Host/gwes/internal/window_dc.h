// The hook through which the graphics engine gives the window system device contexts for
// windows (BeginPaint, GetDC). Until the engine installs it, these calls give no context.
#pragma once

#include <windows.h>

namespace host::gwes {

struct WindowDcProvider {
  // A context for the window's client area (or the whole window), clipped to `clip` in
  // client coordinates when given.
  HDC (*get_dc)(HWND window, bool whole_window, const RECT* clip);
  int (*release_dc)(HWND window, HDC dc);
};

void install_window_dc_provider(const WindowDcProvider* provider);
const WindowDcProvider* window_dc_provider();

}  // namespace host::gwes
