#include "contacts/contact_list_view.h"

#include <host/process_local.h>

namespace apps {
namespace {

constexpr UINT_PTR flood_timer = 1;

WNDPROC& previous_procedure() {
  static WNDPROC procedure = nullptr;
  return procedure;
}

// The flood's state: on or off, and the paints still to come for the last move.
struct Flood {
  bool on = false;
  int paints_left = 0;
};

// Each contacts process's own (a contacts list started again shares the program's image).
Flood& flood() {
  static auto* state = new ProcessLocal<Flood>;
  return state->get();
}

void paint_row(HDC dc, HWND list_box, int index, const RECT& row, bool selected) {
  WCHAR name[64] = {};
  if (SendMessageW(list_box, LB_GETTEXTLEN, index, 0) < 63)
    SendMessageW(list_box, LB_GETTEXT, index, reinterpret_cast<LPARAM>(name));
  FillRect(dc, &row, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  SetBkMode(dc, TRANSPARENT);
  RECT text = row;
  text.left += 8;
  DrawTextW(dc, name, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  // A faint rule under each row that is not highlighted.
  if (!selected) {
    RECT rule{row.left + 4, row.bottom - 1, row.right - 4, row.bottom};
    FillRect(dc, &rule, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  }
}

// Only the rows that meet the area to paint are drawn: a move of the highlight asks for its two
// rows alone.
void paint_list(HWND list_box) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(list_box, &paint);
  RECT client;
  GetClientRect(list_box, &client);
  FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_WINDOW));
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));  // the phone's user-interface font
  int count = static_cast<int>(SendMessageW(list_box, LB_GETCOUNT, 0, 0));
  int top = static_cast<int>(SendMessageW(list_box, LB_GETTOPINDEX, 0, 0));
  int selected = static_cast<int>(SendMessageW(list_box, LB_GETCURSEL, 0, 0));
  int height = static_cast<int>(SendMessageW(list_box, LB_GETITEMHEIGHT, 0, 0));
  int bottom = paint.rcPaint.bottom < client.bottom ? paint.rcPaint.bottom : client.bottom;
  for (int index = top; index < count && height > 0; ++index) {
    int y = (index - top) * height;
    if (y >= bottom) break;
    if (y + height <= paint.rcPaint.top) continue;
    RECT row{client.left, y, client.right, y + height};
    paint_row(dc, list_box, index, row, index == selected);
  }
  EndPaint(list_box, &paint);
}

// A move paints the list once; the flood's timer paints it the other times.
void start_flood(HWND list_box) {
  flood().paints_left = flood_paints - 1;
  SetTimer(list_box, flood_timer, flood_interval_ms, nullptr);
}

void paint_again(HWND list_box) {
  if (--flood().paints_left <= 0) KillTimer(list_box, flood_timer);
  InvalidateRect(list_box, nullptr, FALSE);
  UpdateWindow(list_box);
}

bool is_move(UINT message, WPARAM key) { return message == WM_KEYDOWN && (key == VK_UP || key == VK_DOWN); }

LRESULT CALLBACK list_procedure(HWND list_box, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    paint_list(list_box);
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;  // the rows cover the whole client area
  if (message == WM_TIMER && wParam == flood_timer) {
    paint_again(list_box);
    return 0;
  }
  LRESULT result = CallWindowProcW(previous_procedure(), list_box, message, wParam, lParam);
  if (flood().on && is_move(message, wParam)) start_flood(list_box);
  return result;
}

}  // namespace

void take_over_list_painting(HWND list_box) {
  previous_procedure() = reinterpret_cast<WNDPROC>(
      SetWindowLongW(list_box, GWL_WNDPROC, reinterpret_cast<LONG>(list_procedure)));
}

void flood_after_each_move() { flood().on = true; }

}  // namespace apps
