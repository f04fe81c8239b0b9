// The contacts list: a title, the names in a list box with a highlight bar that the up and
// down keys move, and the soft-key bar ("Call", "Menu"). The talk key or Enter would call
// the highlighted name; the back key closes the list.
#include "common/soft_key_bar.h"
#include "contacts/contact_list_view.h"

#include <windows.h>

namespace {

constexpr WCHAR window_class[] = u"ContactsList";
constexpr int list_id = 100;
constexpr int title_height = 24;
constexpr int row_height = 22;
constexpr BYTE back_key = VK_ESCAPE;

constexpr LPCWSTR names[] = {u"Anna Berger",   u"Ben Carter",   u"Clara Dunn",
                             u"David Ellis",   u"Eva Fischer",  u"Felix Grant",
                             u"Greta Hansen",  u"Hugo Ibsen",   u"Ida Jensen",
                             u"Jonas Keller"};

HWND create_list(HWND parent, const RECT& client) {
  HWND list = CreateWindowExW(0, u"listbox", u"", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 0, title_height,
                              client.right, client.bottom - title_height - apps::soft_key_bar_height,
                              parent, reinterpret_cast<HMENU>(list_id), nullptr, nullptr);
  if (list == nullptr) return nullptr;
  SendMessageW(list, LB_SETITEMHEIGHT, 0, row_height);
  for (LPCWSTR name : names) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  SendMessageW(list, LB_SETCURSEL, 0, 0);
  apps::take_over_list_painting(list);
  return list;
}

void paint_frame(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  RECT title{0, 0, client.right, title_height};
  HBRUSH blue = CreateSolidBrush(RGB(0, 64, 160));
  FillRect(dc, &title, blue);
  DeleteObject(blue);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  title.left += 6;
  DrawTextW(dc, u"Contacts", -1, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  apps::draw_soft_key_bar(dc, client, u"Call", u"Menu");
  EndPaint(window, &paint);
}

LRESULT CALLBACK contacts_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      RECT client;
      GetClientRect(window, &client);
      return create_list(window, client) != nullptr ? 0 : -1;
    }
    case WM_SETFOCUS:
      SetFocus(GetDlgItem(window, list_id));
      return 0;
    case WM_PAINT:
      paint_frame(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The list box has the focus, so the back key reaches the application's loop first.
bool is_back_key(const MSG& message) {
  return message.message == WM_KEYUP && message.wParam == back_key;
}

}  // namespace

extern "C" int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  WNDCLASSW window_type{};
  window_type.lpfnWndProc = contacts_procedure;
  window_type.hInstance = instance;
  window_type.lpszClassName = window_class;
  window_type.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  if (RegisterClassW(&window_type) == 0) return 1;
  HWND window = CreateWindowExW(0, window_class, u"Contacts", WS_VISIBLE, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  SetForegroundWindow(window);
  SetFocus(GetDlgItem(window, list_id));
  UpdateWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (is_back_key(message)) {
      DestroyWindow(window);
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
