// The agenda: a screen the application draws entirely itself, with no controls. A date
// heading in a bold font, the day's appointments as rows of a time and a subject with a
// coloured dot, a thin line under the heading, an etched group frame "Actions" in the system's
// 3D colours holding two small raised buttons with the previous and next day's arrows, a down
// arrow telling that the day goes on below and the raised buttons "Delete" and "New" (started
// with the word "actions"; else a plain hand-drawn "New" button), and a highlight bar that up
// and down move, redrawing only the two rows that change. The back key closes it. The menu
// deletes the highlighted appointment.
#include "common/app_frame.h"

#include <host/process_local.h>
#include <windows.h>

#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int heading_height = 26;
constexpr int row_height = 24;
constexpr int margin = 6;
constexpr int time_width = 56;
constexpr int dot_size = 8;
constexpr int button_width = 60;
constexpr int button_height = 22;
constexpr int day_button_size = 13;
constexpr int group_padding = 6;

struct Appointment {
  LPCWSTR time;
  LPCWSTR subject;
  COLORREF colour;
};

constexpr Appointment days_appointments[] = {
    {u"09:00", u"Team meeting", RGB(0, 128, 0)},
    {u"12:30", u"Lunch with Ben", RGB(200, 120, 0)},
    {u"15:00", u"Dentist", RGB(200, 0, 0)},
    {u"18:45", u"Train home", RGB(0, 0, 200)},
};

enum MenuItemId : UINT { delete_appointment_item = 1 };
constexpr apps::MenuItem menu_items[] = {{delete_appointment_item, u"Delete appointment"}};

// The appointments the agenda shows: the day's, less those deleted; each agenda process's own.
struct ShownAppointments {
  std::vector<Appointment> rows{std::begin(days_appointments), std::end(days_appointments)};
};

std::vector<Appointment>& appointments() {
  static auto* shown = new ProcessLocal<ShownAppointments>;
  return shown->get().rows;
}

int appointment_count() { return static_cast<int>(appointments().size()); }

// The agenda process's own state (an agenda started again shares the program's image):
// whether the action group replaces the plain "New" button, and the highlighted row.
bool& with_action_group() {
  static auto* shown = new ProcessLocal<bool>;
  return shown->get();
}

int& highlighted() {
  static auto* row = new ProcessLocal<int>;
  return row->get();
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
  const Appointment& item = appointments()[static_cast<size_t>(row)];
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

void fill(HDC dc, RECT rect, int colour) { FillRect(dc, &rect, GetSysColorBrush(colour)); }

// A raised button as owner-drawn controls draw it: highlight top and left, the face, a shadow
// and a dark shadow outside it at the right and bottom.
void draw_raised_button(HDC dc, int x, int y, int width, int height) {
  fill(dc, {x, y, x + width - 1, y + 1}, COLOR_BTNHIGHLIGHT);
  fill(dc, {x, y + 1, x + 1, y + height - 1}, COLOR_BTNHIGHLIGHT);
  fill(dc, {x + 1, y + 1, x + width - 2, y + height - 1}, COLOR_BTNFACE);
  fill(dc, {x + width - 2, y + 1, x + width - 1, y + height - 1}, COLOR_BTNSHADOW);
  fill(dc, {x + 1, y + height - 1, x + width - 1, y + height}, COLOR_BTNSHADOW);
  fill(dc, {x + width - 1, y, x + width, y + height}, COLOR_3DDKSHADOW);
  fill(dc, {x, y + height, x + width, y + height + 1}, COLOR_3DDKSHADOW);
}

// An etched frame: a shadow line with a highlight line inside it at the top and left, and
// outside it at the right and bottom, over the face colour.
void draw_etched_frame(HDC dc, const RECT& frame) {
  const int l = frame.left, t = frame.top, r = frame.right, b = frame.bottom;
  fill(dc, {l, t, r - 1, t + 1}, COLOR_BTNSHADOW);
  fill(dc, {l, t + 1, l + 1, b - 2}, COLOR_BTNSHADOW);
  fill(dc, {l + 1, t + 1, r - 2, t + 2}, COLOR_BTNHIGHLIGHT);
  fill(dc, {l + 1, t + 2, l + 2, b - 2}, COLOR_BTNHIGHLIGHT);
  fill(dc, {l + 2, t + 2, r - 2, b - 2}, COLOR_BTNFACE);
  fill(dc, {r - 2, t + 1, r - 1, b - 2}, COLOR_BTNSHADOW);
  fill(dc, {r - 1, t, r, b - 1}, COLOR_BTNHIGHLIGHT);
  fill(dc, {l, b - 2, r - 1, b - 1}, COLOR_BTNSHADOW);
  fill(dc, {l + 1, b - 1, r, b}, COLOR_BTNHIGHLIGHT);
}

// An arrow as one-pixel rows: rows of `widths` from (x, y) down, each placed by `left`.
template <class Left>
void draw_arrow(HDC dc, int x, int y, std::initializer_list<int> widths, Left left) {
  int row = 0;
  for (int width : widths) {
    int row_left = left(x, width, row);
    fill(dc, {row_left, y + row, row_left + width, y + row + 1}, COLOR_WINDOWTEXT);
    ++row;
  }
}

// The previous and next day's buttons at the group's left, each an arrow in a raised button.
void draw_day_buttons(HDC dc, const RECT& group) {
  int top = group.top + group_padding + (button_height - day_button_size) / 2;
  int previous_left = group.left + group_padding;
  int next_left = previous_left + day_button_size + 4;
  draw_raised_button(dc, previous_left, top, day_button_size, day_button_size);
  draw_raised_button(dc, next_left, top, day_button_size, day_button_size);
  // The left arrow's tip at its left, the right arrow's at its right; both three pixels wide.
  draw_arrow(dc, previous_left + 7, top + 4, {1, 2, 3, 2, 1}, [](int x, int w, int) { return x - w; });
  draw_arrow(dc, next_left + 4, top + 4, {1, 2, 3, 2, 1}, [](int x, int, int) { return x; });
}

int rows_bottom() { return first_row_top() + appointment_count() * row_height; }

// A down arrow after the day's buttons: the day goes on below.
void draw_more_arrow(HDC dc, const RECT& group) {
  int left = group.left + group_padding + 2 * day_button_size + 12;
  draw_arrow(dc, left, group.top + group_padding + button_height / 2 - 1, {5, 3, 1},
             [](int x, int, int row) { return x + row; });
}

RECT group_rect(const RECT& client) {
  int top = rows_bottom() + 2 * margin;
  return RECT{client.left + margin, top, client.right - margin, top + button_height + 2 * group_padding + 1};
}

void draw_text_button(HDC dc, int left, int top, LPCWSTR text) {
  draw_raised_button(dc, left, top, button_width, button_height);
  RECT face{left + 1, top + 1, left + button_width - 2, top + button_height - 1};
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawTextW(dc, text, -1, &face, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// A group box's caption over its top line, on the face colour.
void draw_caption(HDC dc, const RECT& group, LPCWSTR caption) {
  SIZE size{};
  int length = static_cast<int>(std::char_traits<char16_t>::length(caption));
  GetTextExtentPoint32W(dc, caption, length, &size);
  RECT band{group.left + 8, group.top - size.cy / 2, group.left + 12 + size.cx, group.top + size.cy / 2 + 1};
  fill(dc, band, COLOR_BTNFACE);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  ExtTextOutW(dc, group.left + 10, band.top, 0, nullptr, caption, length, nullptr);
}

// The group of the day's actions: "Delete" and "New" in an etched frame, on a band of the face
// colour as a dialog's (its outer highlight lines would vanish on the white page).
void draw_action_group(HDC dc, const RECT& client) {
  RECT group = group_rect(client);
  fill(dc, {client.left, group.top - margin, client.right, group.bottom + group_padding},
       COLOR_BTNFACE);
  draw_etched_frame(dc, group);
  draw_caption(dc, group, u"Actions");
  draw_day_buttons(dc, group);
  draw_more_arrow(dc, group);
  int top = group.top + group_padding;
  int new_left = group.right - group_padding - button_width;
  draw_text_button(dc, new_left - margin - button_width, top, u"Delete");
  draw_text_button(dc, new_left, top, u"New");
}

void draw_new_button(HDC dc, const RECT& client) {
  int top = rows_bottom() + margin;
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
  for (int row = 0; row < appointment_count(); ++row) draw_row(dc, client, row);
  if (with_action_group())
    draw_action_group(dc, client);
  else
    draw_new_button(dc, client);
  EndPaint(window, &paint);
}

// Moves the highlight bar and redraws the two rows it leaves and reaches.
void move_highlight(HWND window, int step) {
  int next = highlighted() + step;
  if (next < 0 || next >= appointment_count()) return;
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

// The highlighted appointment leaves the day; the highlight stays on the row, now the next
// appointment's (the one before at the end), and the screen is drawn again.
void menu_command(HWND window, UINT id) {
  std::vector<Appointment>& rows = appointments();
  if (id != delete_appointment_item || highlighted() < 0 || highlighted() >= appointment_count()) return;
  rows.erase(rows.begin() + highlighted());
  if (highlighted() >= appointment_count() && highlighted() > 0) --highlighted();
  InvalidateRect(window, nullptr, TRUE);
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

extern "C" int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line, int) {
  with_action_group() = command_line != nullptr && std::u16string_view(command_line) == u"actions";
  apps::Application agenda{u"Agenda", u"Agenda", u"Open", u"Menu"};
  agenda.procedure = agenda_procedure;
  agenda.menu_items = menu_items;
  agenda.menu_item_count = static_cast<int>(std::size(menu_items));
  agenda.menu_command = menu_command;
  return apps::run_application(instance, agenda);
}
