// The document viewer: a text of several pages in a view the application draws itself, a child
// window between the title band and the soft keys that holds the keyboard focus, with a vertical
// scroll bar at its right edge whose arrows can be clicked. Page Down and Page Up
// scroll the view by a page, the arrows and the up and down keys by a line; the bar keeps its
// values in the window system (SetScrollInfo). Started with "-focus" it keeps a highlighted
// line instead: Page Down first moves the highlight to the last line of the page and scrolls
// only when the highlight is there already, as list views do.
#include "common/app_frame.h"
#include "common/soft_key_bar.h"

#include <host/process_local.h>

#include <windows.h>

#include <string>

namespace {

constexpr int line_height = 16;
constexpr int margin = 4;
constexpr int bar_width = 12;
constexpr int line_count = 48;
constexpr int view_id = 1;
constexpr char16_t view_class[] = u"ViewerPage";

struct ViewState {
  int first_line = 0;   // the line at the view's top
  int highlight = 0;    // the highlighted line ("-focus" only)
  bool moves_focus = false;
};

// Each viewer process's own (a viewer started again shares the program's image).
ViewState& view() {
  static auto* state = new ProcessLocal<ViewState>;
  return state->get();
}

std::u16string line_text(int line) {
  static const char16_t* const sentences[] = {
      u"The river rose slowly in the night.", u"Nobody in the village had seen it coming.",
      u"By morning the bridge was under water.", u"The baker opened his shop anyway.",
      u"Children watched the boats from the hill.", u"The mayor called for sandbags at noon.",
  };
  std::u16string number;
  for (int n = line + 1; n > 0; n /= 10) number.insert(number.begin(), static_cast<char16_t>(u'0' + n % 10));
  return u"Line " + number + u". " + sentences[line % 6];
}

// The view's place in the application's window.
RECT view_place(HWND application) {
  RECT client;
  GetClientRect(application, &client);
  return RECT{client.left, client.top + apps::title_height, client.right,
              client.bottom - apps::soft_key_bar_height};
}

// The view's own client area: the view window is drawn in its own coordinates.
RECT view_rect(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  return client;
}

int lines_per_page(HWND window) {
  RECT r = view_rect(window);
  return (r.bottom - r.top) / line_height;
}

// A page step keeps the page's last line in view at the top, as document views do.
int page_step(HWND window) {
  int page = lines_per_page(window);
  return page > 1 ? page - 1 : 1;
}

int last_first_line(HWND window) {
  int last = line_count - lines_per_page(window);
  return last > 0 ? last : 0;
}

RECT bar_rect(HWND window) {
  RECT r = view_rect(window);
  return RECT{r.right - bar_width, r.top, r.right, r.bottom};
}
RECT up_arrow(HWND window) {
  RECT bar = bar_rect(window);
  return RECT{bar.left, bar.top, bar.right, bar.top + bar_width};
}
RECT down_arrow(HWND window) {
  RECT bar = bar_rect(window);
  return RECT{bar.left, bar.bottom - bar_width, bar.right, bar.bottom};
}

void update_scroll_info(HWND window) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = line_count - 1;
  info.nPage = static_cast<UINT>(lines_per_page(window));
  info.nPos = view().first_line;
  SetScrollInfo(window, SB_VERT, &info, TRUE);
}

void draw_arrow(HDC dc, const RECT& box, bool up) {
  Rectangle(dc, box.left, box.top, box.right, box.bottom);
  int middle = (box.left + box.right) / 2;
  POINT tip[3];
  if (up) {
    tip[0] = {middle, box.top + 3};
    tip[1] = {box.left + 2, box.bottom - 4};
    tip[2] = {box.right - 2, box.bottom - 4};
  } else {
    tip[0] = {middle, box.bottom - 3};
    tip[1] = {box.left + 2, box.top + 4};
    tip[2] = {box.right - 2, box.top + 4};
  }
  HGDIOBJ previous = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Polygon(dc, tip, 3);
  SelectObject(dc, previous);
}

void draw_scroll_bar(HDC dc, HWND window) {
  RECT bar = bar_rect(window);
  HBRUSH trough = CreateSolidBrush(RGB(224, 224, 224));
  FillRect(dc, &bar, trough);
  DeleteObject(trough);
  HGDIOBJ previous = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  draw_arrow(dc, up_arrow(window), true);
  draw_arrow(dc, down_arrow(window), false);
  RECT up = up_arrow(window);
  RECT down = down_arrow(window);
  int track = down.top - up.bottom;
  int thumb_height = track * lines_per_page(window) / line_count;
  int thumb_top = up.bottom + track * view().first_line / line_count;
  Rectangle(dc, bar.left + 1, thumb_top, bar.right - 1, thumb_top + thumb_height);
  SelectObject(dc, previous);
}

void draw_view(HDC dc, HWND window) {
  RECT r = view_rect(window);
  RECT text_area{r.left, r.top, r.right - bar_width, r.bottom};
  FillRect(dc, &text_area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  for (int row = 0; row < lines_per_page(window); ++row) {
    int line = view().first_line + row;
    if (line >= line_count) break;
    RECT band{text_area.left, r.top + row * line_height, text_area.right, r.top + (row + 1) * line_height};
    bool lit = view().moves_focus && line == view().highlight;
    if (lit) {
      HBRUSH bar = CreateSolidBrush(RGB(0, 0, 128));
      FillRect(dc, &band, bar);
      DeleteObject(bar);
    }
    SetTextColor(dc, lit ? RGB(255, 255, 255) : RGB(0, 0, 0));
    std::u16string text = line_text(line);
    ExtTextOutW(dc, band.left + margin, band.top + 2, 0, nullptr, text.c_str(),
                static_cast<UINT>(text.size()), nullptr);
  }
  draw_scroll_bar(dc, window);
}

void redraw_view(HWND window) {
  HDC dc = GetDC(window);
  draw_view(dc, window);
  ReleaseDC(window, dc);
}

// The view's top line moves by `lines` (kept within the text); redrawn when it moved.
void scroll_by(HWND window, int lines) {
  int first = view().first_line + lines;
  if (first < 0) first = 0;
  if (first > last_first_line(window)) first = last_first_line(window);
  if (first == view().first_line) return;
  view().first_line = first;
  update_scroll_info(window);
  redraw_view(window);
}

// "-focus": the highlight goes to the page's edge first, then the page moves with it.
void page_with_focus(HWND window, int direction) {
  int page = lines_per_page(window);
  int edge = direction > 0 ? view().first_line + page - 1 : view().first_line;
  if (edge >= line_count) edge = line_count - 1;
  if (view().highlight != edge) {
    view().highlight = edge;
    redraw_view(window);
    return;
  }
  int target = view().highlight + direction * page;
  if (target < 0) target = 0;
  if (target >= line_count) target = line_count - 1;
  view().highlight = target;
  scroll_by(window, direction * page);
  redraw_view(window);
}

void on_vertical_scroll(HWND window, WORD request) {
  int page = page_step(window);
  switch (request) {
    case SB_LINEUP: scroll_by(window, -1); break;
    case SB_LINEDOWN: scroll_by(window, 1); break;
    case SB_PAGEUP: scroll_by(window, -page); break;
    case SB_PAGEDOWN: scroll_by(window, page); break;
    case SB_TOP: scroll_by(window, -line_count); break;
    case SB_BOTTOM: scroll_by(window, line_count); break;
    default: break;
  }
}

void on_key(HWND window, WPARAM key) {
  bool page_key = key == VK_NEXT || key == VK_PRIOR;
  int direction = key == VK_NEXT || key == VK_DOWN ? 1 : -1;
  if (page_key && view().moves_focus) {
    page_with_focus(window, direction);
    return;
  }
  if (page_key) on_vertical_scroll(window, direction > 0 ? SB_PAGEDOWN : SB_PAGEUP);
  if (key == VK_DOWN || key == VK_UP) on_vertical_scroll(window, direction > 0 ? SB_LINEDOWN : SB_LINEUP);
}

// A tap on an arrow of the bar scrolls a line, as the platform's bars do.
void on_tap(HWND window, LPARAM where) {
  POINT p{static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
  RECT up = up_arrow(window);
  RECT down = down_arrow(window);
  if (PtInRect(&up, p)) SendMessageW(window, WM_VSCROLL, SB_LINEUP, 0);
  if (PtInRect(&down, p)) SendMessageW(window, WM_VSCROLL, SB_LINEDOWN, 0);
}

void paint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  draw_view(dc, window);
  EndPaint(window, &paint);
}

LRESULT CALLBACK view_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      update_scroll_info(window);
      return 0;
    case WM_PAINT:
      paint(window);
      return 0;
    case WM_KEYDOWN:
      on_key(window, wParam);
      return 0;
    case WM_VSCROLL:
      on_vertical_scroll(window, LOWORD(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      on_tap(window, lParam);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool create_view(HWND application) {
  WNDCLASSW view_type{};
  view_type.lpfnWndProc = view_procedure;
  view_type.hInstance = GetModuleHandleW(nullptr);
  view_type.lpszClassName = view_class;
  if (RegisterClassW(&view_type) == 0) return false;
  RECT place = view_place(application);
  HWND view = CreateWindowExW(0, view_class, u"", WS_CHILD | WS_VISIBLE, place.left, place.top,
                              place.right - place.left, place.bottom - place.top, application,
                              reinterpret_cast<HMENU>(view_id), view_type.hInstance, nullptr);
  return view != nullptr;
}

bool has_focus_option(LPCWSTR command_line) {
  if (command_line == nullptr) return false;
  std::u16string text(command_line);
  return text.find(u"-focus") != std::u16string::npos;
}

}  // namespace

extern "C" int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line, int) {
  view().moves_focus = has_focus_option(command_line);
  apps::Application viewer{u"Viewer", u"Flood report", u"Close", u"Menu", create_view, view_id};
  return apps::run_application(instance, viewer);
}
