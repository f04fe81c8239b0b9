// The scrolling of a full-screen dialog (see full_screen_scrolling.h).
#include "full_screen_scrolling.h"

#include "shell_by_ordinal.h"

namespace {

// The focus window seen at the last tick, of whichever dialog scrolls.
HWND focus_at_last_tick = nullptr;

int smaller(int a, int b) { return a < b ? a : b; }

// The change of position a scroll request asks for; 0 at the end.
int requested_change(const FULL_SCREEN_SCROLLING& s, WORD request, int thumb) {
  int line = s.client_height / 20;
  int page = s.client_height * 9 / 10;
  int room_down = s.largest_position - s.position;
  switch (request) {
    case SB_LINEDOWN: return smaller(line, room_down);
    case SB_LINEUP: return -smaller(line, s.position);
    case SB_PAGEDOWN: return smaller(page, room_down);
    case SB_PAGEUP: return -smaller(page, s.position);
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      int to = thumb < 0 ? 0 : thumb > s.largest_position ? s.largest_position : thumb;
      return to - s.position;
    }
  }
  return 0;
}

void scroll_by(HWND dialog, FULL_SCREEN_SCROLLING* s, int change) {
  if (change == 0) return;
  s->position += change;
  SetScrollPos(dialog, SB_VERT, s->position, TRUE);
  ScrollWindowEx(dialog, 0, -change, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

void set_scroll_bar(HWND dialog, const FULL_SCREEN_SCROLLING& s) {
  SCROLLINFO bar = {};
  bar.cbSize = sizeof(bar);
  bar.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  bar.nMin = 0;
  bar.nMax = s.total_height;
  bar.nPage = static_cast<UINT>(s.client_height);
  bar.nPos = s.position;
  SetScrollInfo(dialog, SB_VERT, &bar, TRUE);
}

// A newly focused child out of sight is scrolled just into view.
void follow_focus(HWND dialog, const FULL_SCREEN_SCROLLING& scrolling) {
  HWND focus = GetFocus();
  if (focus == focus_at_last_tick) return;
  focus_at_last_tick = focus;
  if (focus == nullptr || GetParent(focus) != dialog) return;
  RECT place;
  RECT client;
  GetWindowRect(focus, &place);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
  GetClientRect(dialog, &client);
  int change = 0;
  if (place.top < client.top + 1)
    change = place.top - client.top - 1;
  else if (place.bottom > client.bottom - 1)
    change = place.bottom - client.bottom + 1;
  if (change == 0) return;
  int to = scrolling.position + change;
  SendMessageW(dialog, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(to)), 0);
}

}  // namespace

int scroll_full_screen_dialog(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam,
                              FULL_SCREEN_SCROLLING* scrolling) {
  if (scrolling == nullptr) return 0;
  switch (message) {
    case WM_INITDIALOG: {
      RECT client;
      GetClientRect(dialog, &client);
      *scrolling = FULL_SCREEN_SCROLLING{};
      scrolling->total_height = client.bottom - client.top;
      scrolling->shell.cbSize = sizeof(scrolling->shell);
      scrolling->timer = SetTimer(dialog, FULL_SCREEN_SCROLL_TIMER, FULL_SCREEN_SCROLL_PERIOD_MS, nullptr);
      return 0;
    }
    case WM_SIZE:
      scrolling->client_height = HIWORD(lparam);
      scrolling->largest_position =
          scrolling->total_height > scrolling->client_height ? scrolling->total_height - scrolling->client_height : 0;
      set_scroll_bar(dialog, *scrolling);
      return 0;
    case WM_ACTIVATE:
      shell_handle_activate(dialog, wparam, lparam, &scrolling->shell, 0);
      return 0;
    case WM_SETTINGCHANGE:
      shell_handle_setting_change(dialog, wparam, lparam, &scrolling->shell);
      return 0;
    case WM_TIMER:
      if (wparam == FULL_SCREEN_SCROLL_TIMER) follow_focus(dialog, *scrolling);
      return 0;
    case WM_VSCROLL:
      if (lparam != 0) return 0;  // a scroll bar control's, not the dialog's own
      scroll_by(dialog, scrolling, requested_change(*scrolling, LOWORD(wparam), static_cast<short>(HIWORD(wparam))));
      return 1;
    case WM_DESTROY:
      KillTimer(dialog, FULL_SCREEN_SCROLL_TIMER);
      return 0;
  }
  return 0;
}
