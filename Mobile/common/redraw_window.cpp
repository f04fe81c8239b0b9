// Redrawing a window, or the whole screen when no window is named.
#include "compatibility.h"

namespace {

// A visible window with a caption.
constexpr DWORD COVER_STYLE = WS_VISIBLE | WS_CAPTION;

RECT whole_screen() {
  return {0, 0, GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

// A topmost window appears over the area and is destroyed at once: its appearance and removal
// make everything beneath it repaint.
void cover_briefly(const RECT& area) {
  int width = area.right - area.left;
  int height = area.bottom - area.top;
  HWND cover = CreateWindowExW(0, u"STATIC", u"", COVER_STYLE, area.left, area.top, width, height,
                               nullptr, nullptr, nullptr, nullptr);
  if (cover == nullptr) return;
  BringWindowToTop(cover);
  SetWindowPos(cover, HWND_TOPMOST, area.left, area.top, width, height, SWP_SHOWWINDOW);
  DestroyWindow(cover);
}

BOOL redraw_top_level_window(HWND window, LPARAM flags) {
  RedrawWindow(window, nullptr, nullptr, static_cast<UINT>(flags));
  return TRUE;
}

}  // namespace

BOOL ce_RedrawWindow(HWND window, const RECT* update, HRGN region, UINT flags) {
  if (window != nullptr) return RedrawWindow(window, update, region, flags);
  cover_briefly(update != nullptr ? *update : whole_screen());
  EnumWindows(redraw_top_level_window, static_cast<LPARAM>(flags));
  return TRUE;
}
