// The agenda: a screen the application draws entirely itself, with no controls. A date
// heading in a bold font, the day's appointments as rows of a time and a subject with a
// coloured dot, a thin line under the heading, a hand-drawn "New" button, and a highlight bar
// that up and down move, redrawing only the two rows that change. The back key closes it.
#include "common/app_frame.h"

#include <windows.h>

#include <string>

namespace {

constexpr int heading_height = 26;
constexpr int row_height = 24;
constexpr int margin = 6;
constexpr int time_width = 56;
constexpr int dot_size = 8;
constexpr int button_width = 60;
constexpr int button_height = 22;

struct Appointment {
  LPCWSTR time;
  LPCWSTR subject;
  COLORREF colour;
};

constexpr Appointment appointments[] = {
    {u"09:00", u"Team meeting", RGB(0, 128, 0)},
    {u"12:30", u"Lunch with Ben", RGB(200, 120, 0)},
    {u"15:00", u"Dentist", RGB(200, 0, 0)},
    {u"18:45", u"Train home", RGB(0, 0, 200)},
};
constexpr int appointment_count = sizeof(appointments) / sizeof(appointments[0]);

int& highlighted() {
  static int row = 0;
  return row;
}

int first_row_top() { return apps::title_height + heading_height + 1; }

RECT row_rect(const RECT& client, int row) {
  int top = first_row_top() + row * row_height;
  return RECT{client.left, top, client.right, top + row_height};
}

void draw_heading(HDC dc, const RECT& client) {
  LOGFONTW bold{};
  bold.lfHeight = 16;
  bold.lfWeight = FW_BOLD;
  HFONT font = CreateFontIndirectW(&bold);
  HGDIOBJ previous = SelectObject(dc, font);
  SetTextColor(dc, RGB(0, 0, 0));
  RECT heading{client.left + margin, apps::title_height, client.right, apps::title_height + heading_height};
  DrawTextW(dc, u"Monday 14 December", -1, &heading, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, previous);
  DeleteObject(font);
  HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
  MoveToEx(dc, client.left + margin, heading.bottom, nullptr);
  LineTo(dc, client.right - margin, heading.bottom);
  SelectObject(dc, pen);
}

void draw_row(HDC dc, const RECT& client, int row) {
  const Appointment& item = appointments[row];
  RECT r = row_rect(client, row);
  bool lit = row == highlighted();
  HBRUSH back = CreateSolidBrush(lit ? RGB(0, 0, 128) : RGB(255, 255, 255));
  FillRect(dc, &r, back);
  DeleteObject(back);
  HBRUSH dot_brush = CreateSolidBrush(item.colour);
  HGDIOBJ previous = SelectObject(dc, dot_brush);
  int dot_top = r.top + (row_height - dot_size) / 2;
  Ellipse(dc, r.left + margin, dot_top, r.left + margin + dot_size, dot_top + dot_size);
  SelectObject(dc, previous);
  DeleteObject(dot_brush);
  SetTextColor(dc, lit ? RGB(255, 255, 255) : RGB(0, 0, 0));
  int text_top = r.top + 4;
  ExtTextOutW(dc, r.left + 2 * margin + dot_size, text_top, 0, nullptr, item.time, 5, nullptr);
  ExtTextOutW(dc, r.left + 2 * margin + dot_size + time_width, text_top, 0, nullptr, item.subject,
              static_cast<UINT>(std::char_traits<char16_t>::length(item.subject)), nullptr);
}

void draw_new_button(HDC dc, const RECT& client) {
  int top = first_row_top() + appointment_count * row_height + margin;
  RECT button{client.right - margin - button_width, top, client.right - margin, top + button_height};
  HGDIOBJ previous = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  Rectangle(dc, button.left, button.top, button.right, button.bottom);
  SelectObject(dc, previous);
  SetTextColor(dc, RGB(0, 0, 0));
  DrawTextW(dc, u"New", -1, &button, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void paint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  apps::draw_frame(dc, client);
  SetBkMode(dc, TRANSPARENT);
  draw_heading(dc, client);
  for (int row = 0; row < appointment_count; ++row) draw_row(dc, client, row);
  draw_new_button(dc, client);
  EndPaint(window, &paint);
}

// Moves the highlight bar and redraws the two rows it leaves and reaches.
void move_highlight(HWND window, int step) {
  int next = highlighted() + step;
  if (next < 0 || next >= appointment_count) return;
  int left_row = highlighted();
  highlighted() = next;
  RECT client;
  GetClientRect(window, &client);
  HDC dc = GetDC(window);
  SetBkMode(dc, TRANSPARENT);
  draw_row(dc, client, left_row);
  draw_row(dc, client, next);
  ReleaseDC(window, dc);
}

LRESULT CALLBACK agenda_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      paint(window);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_UP || wParam == VK_DOWN) move_highlight(window, wParam == VK_UP ? -1 : 1);
      return 0;
  }
  return apps::frame_procedure(window, message, wParam, lParam);
}

}  // namespace

extern "C" int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  apps::Application agenda{u"Agenda", u"Agenda", u"Open", u"Menu"};
  agenda.procedure = agenda_procedure;
  return apps::run_application(instance, agenda);
}
