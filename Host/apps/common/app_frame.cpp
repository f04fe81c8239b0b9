#include "common/app_frame.h"

#include "common/soft_key_bar.h"

#include <host/process_local.h>

#include <utility>

namespace apps {
namespace {

constexpr BYTE back_key = VK_ESCAPE;
constexpr BYTE right_soft_key = VK_F2;

// One application a process. A program started again while it runs shares its image with the
// first process, so each process keeps its own record: a record on the stack of a process that
// has ended is never read by another.
const Application*& running() {
  static auto* application = new ProcessLocal<const Application*>;
  return application->get();
}

// The focus usually lies on a control, so the back key reaches the loop rather than the
// application's window.
bool is_back_key(const MSG& message, UINT key_message) {
  return message.message == key_message && message.wParam == back_key;
}

// In an edit field with text before the caret (or a selection) the back key deletes, as on
// the phone; elsewhere it closes the application.
bool back_deletes_in(HWND focus) {
  WCHAR class_name[8] = {};
  if (focus == nullptr || GetClassNameW(focus, class_name, 8) == 0) return false;
  if (_wcsicmp(class_name, u"edit") != 0 || (GetWindowLongW(focus, GWL_STYLE) & ES_READONLY)) return false;
  DWORD start = 0, end = 0;
  SendMessageW(focus, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return start != end || start > 0;
}

void draw_title_band(HDC dc, const RECT& client, LPCWSTR title) {
  RECT band{client.left, client.top, client.right, client.top + title_height};
  HBRUSH blue = CreateSolidBrush(RGB(0, 64, 160));
  FillRect(dc, &band, blue);
  DeleteObject(blue);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  band.left += 6;
  band.right = close_button_rect(client).left;
  DrawTextW(dc, title, -1, &band, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

// A white cross in the close button's square.
void draw_close_button(HDC dc, const RECT& client) {
  RECT button = close_button_rect(client);
  HPEN white = CreatePen(PS_SOLID, 2, RGB(255, 255, 255));
  HGDIOBJ old_pen = SelectObject(dc, white);
  constexpr int inset = 4;
  MoveToEx(dc, button.left + inset, button.top + inset, nullptr);
  LineTo(dc, button.right - inset, button.bottom - inset);
  MoveToEx(dc, button.right - inset, button.top + inset, nullptr);
  LineTo(dc, button.left + inset, button.bottom - inset);
  SelectObject(dc, old_pen);
  DeleteObject(white);
}

bool on_close_button(HWND window, LPARAM point) {
  RECT client;
  GetClientRect(window, &client);
  RECT button = close_button_rect(client);
  POINT tap{static_cast<SHORT>(LOWORD(point)), static_cast<SHORT>(HIWORD(point))};
  return PtInRect(&button, tap) != FALSE;
}

void paint_frame(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  draw_frame(dc, client);
  EndPaint(window, &paint);
}

}  // namespace

void open_menu(HWND window, const Application& application) {
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return;
  for (int index = 0; index < application.menu_item_count; ++index)
    AppendMenuW(menu, MF_STRING, application.menu_items[index].id, application.menu_items[index].text);
  AppendMenuW(menu, MF_STRING, close_item, close_item_text);
  RECT client;
  GetClientRect(window, &client);
  POINT corner{client.right, soft_key_bar_rect(client).top};
  ClientToScreen(window, &corner);
  UINT chosen = static_cast<UINT>(
      TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTALIGN | TPM_BOTTOMALIGN, corner.x, corner.y, window, nullptr));
  DestroyMenu(menu);
  if (chosen == close_item)
    DestroyWindow(window);
  else if (chosen != 0 && application.menu_command != nullptr)
    application.menu_command(window, chosen);
}

int run_application(HINSTANCE instance, const Application& application) {
  HWND open = FindWindowW(application.window_class, nullptr);
  if (open != nullptr && (application.brings_back_running == nullptr || application.brings_back_running())) {
    SetForegroundWindow(open);
    return 0;
  }
  running() = &application;
  WNDCLASSW window_type{};
  window_type.lpfnWndProc = application.procedure != nullptr ? application.procedure : frame_procedure;
  window_type.hInstance = instance;
  window_type.lpszClassName = application.window_class;
  window_type.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  if (RegisterClassW(&window_type) == 0) return 1;
  HWND window = CreateWindowExW(0, application.window_class, application.title, WS_VISIBLE, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                                nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  SetForegroundWindow(window);
  SetFocus(window);  // the window hands the focus on to its first control
  UpdateWindow(window);
  MSG message;
  bool back_down = false;     // the back key went down in this application
  bool back_deletes = false;  // the back key now down went to an edit field
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (is_back_key(message, WM_KEYDOWN)) {
      back_down = true;
      back_deletes = back_deletes_in(GetFocus());
    }
    // A release whose press went to another window (a menu over the application that the press
    // closed) is not the user's back for this application.
    if (is_back_key(message, WM_KEYUP) && std::exchange(back_down, false) && !back_deletes) {
      if (application.back == nullptr || !application.back(window)) DestroyWindow(window);
      continue;
    }
    if (message.message == WM_KEYDOWN && message.wParam == right_soft_key && application.menu_item_count > 0) {
      open_menu(window, application);
      continue;
    }
    if (application.take_message != nullptr && application.take_message(window, message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

LRESULT CALLBACK frame_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const Application& application = *running();
  switch (message) {
    case WM_CREATE:
      if (application.create_controls == nullptr) return 0;
      return application.create_controls(window) ? 0 : -1;
    case WM_SETFOCUS:
      if (application.first_focus_id != 0) SetFocus(GetDlgItem(window, application.first_focus_id));
      return 0;
    case WM_PAINT:
      paint_frame(window);
      return 0;
    case WM_LBUTTONUP:
      if (on_close_button(window, lParam)) PostMessageW(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

RECT close_button_rect(const RECT& client) {
  int margin = (title_height - close_button_size) / 2;
  return RECT{client.right - margin - close_button_size, client.top + margin, client.right - margin,
              client.top + margin + close_button_size};
}

void draw_frame(HDC dc, const RECT& client) {
  const Application& application = *running();
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));  // the phone's user-interface font
  draw_title_band(dc, client, application.title);
  draw_close_button(dc, client);
  draw_soft_key_bar(dc, client, application.left_soft_key, application.right_soft_key);
}

}  // namespace apps
