// The frame the sample applications share: a full-screen window of the application's own
// class with a title band at the top, and a message loop in which the back key closes it.
#pragma once

#include <windows.h>

namespace apps {

constexpr int title_height = 24;

struct Application {
  LPCWSTR window_class;
  LPCWSTR title;
  WNDPROC procedure;
  // Sees each message before it is dispatched; true when the application took it.
  bool (*take_message)(HWND window, const MSG& message) = nullptr;
};

// Registers the class, shows the window in front and runs its loop; the exit code.
int run_application(HINSTANCE instance, const Application& application);

// The blue band across the top of `client` with the title in white.
void draw_title_band(HDC dc, const RECT& client, LPCWSTR title);

}  // namespace apps
