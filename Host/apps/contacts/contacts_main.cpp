// The contacts list: a title, the names in a list box with a highlight bar that the up and
// down keys move, and the soft-key bar ("Call", "Menu"). The talk key or Enter would call
// the highlighted name; the back key closes the list.
#include "common/app_frame.h"
#include "common/soft_key_bar.h"
#include "contacts/contact_list_view.h"

#include <windows.h>

namespace {

constexpr int list_id = 100;
constexpr int row_height = 22;

constexpr LPCWSTR names[] = {u"Anna Berger",   u"Ben Carter",   u"Clara Dunn",
                             u"David Ellis",   u"Eva Fischer",  u"Felix Grant",
                             u"Greta Hansen",  u"Hugo Ibsen",   u"Ida Jensen",
                             u"Jonas Keller"};

HWND create_list(HWND parent, const RECT& client) {
  HWND list = CreateWindowExW(0, u"listbox", u"", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 0, apps::title_height,
                              client.right, client.bottom - apps::title_height - apps::soft_key_bar_height,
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
  apps::draw_title_band(dc, client, u"Contacts");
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

}  // namespace

extern "C" int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  return apps::run_application(instance, {u"ContactsList", u"Contacts", contacts_procedure});
}
