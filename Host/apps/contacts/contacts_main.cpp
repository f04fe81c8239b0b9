// The contacts list: a title, the names in a list box with a highlight bar that the up and
// down keys move, and the soft-key bar ("Call", "Menu"). The talk key or Enter would call
// the highlighted name; the back key closes the list. With "flood" on its command line the list
// paints itself ten times after each move (a program that draws far more than it needs to).
#include "common/app_frame.h"
#include "common/soft_key_bar.h"
#include "contacts/contact_list_view.h"

#include <windows.h>

#include <string_view>

namespace {

constexpr int list_id = 100;
constexpr int row_height = 22;

constexpr LPCWSTR names[] = {u"Anna Berger",   u"Ben Carter",   u"Clara Dunn",
                             u"David Ellis",   u"Eva Fischer",  u"Felix Grant",
                             u"Greta Hansen",  u"Hugo Ibsen",   u"Ida Jensen",
                             u"Jonas Keller"};

bool create_list(HWND parent) {
  RECT client;
  GetClientRect(parent, &client);
  HWND list = CreateWindowExW(0, u"listbox", u"", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 0, apps::title_height,
                              client.right, client.bottom - apps::title_height - apps::soft_key_bar_height,
                              parent, reinterpret_cast<HMENU>(list_id), nullptr, nullptr);
  if (list == nullptr) return false;
  // The rows are painted in the user-interface font; the list answers it to WM_GETFONT.
  SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  SendMessageW(list, LB_SETITEMHEIGHT, 0, row_height);
  for (LPCWSTR name : names) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  SendMessageW(list, LB_SETCURSEL, 0, 0);
  apps::take_over_list_painting(list);
  return true;
}

}  // namespace

extern "C" int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line, int) {
  if (command_line != nullptr && std::u16string_view(command_line) == u"flood") apps::flood_after_each_move();
  return apps::run_application(instance, {u"ContactsList", u"Contacts", u"Call", u"Menu", create_list, list_id});
}
