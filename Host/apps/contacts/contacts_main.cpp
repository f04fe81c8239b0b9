// The contacts list: a title, the names in a list box with a highlight bar that the up and
// down keys move, and the soft-key bar ("Call", "Menu"). The talk key or Enter would call
// the highlighted name; the back key closes the list. The menu sends a message to the
// highlighted name (the message editor, addressed to it) or deletes it from the list. With
// "flood" on its command line the list paints itself ten times after each move (a program that
// draws far more than it needs to); with "names N" it holds N names (the ten names first, then
// more made from their first names and surnames), for a list longer than the screen of a known
// length.
#include "common/app_frame.h"
#include "common/soft_key_bar.h"
#include "contacts/contact_list_view.h"

#include <windows.h>

#include <host/process_local.h>

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int list_id = 100;
constexpr int row_height = 22;

constexpr LPCWSTR contacts_names[] = {u"Anna Berger",   u"Ben Carter",   u"Clara Dunn",
                             u"David Ellis",   u"Eva Fischer",  u"Felix Grant",
                             u"Greta Hansen",  u"Hugo Ibsen",   u"Ida Jensen",
                             u"Jonas Keller"};
constexpr long most_names = 1000;
constexpr WCHAR message_editor[] = u"\\Program Files\\Messages\\messages.exe";

enum MenuItemId : UINT { send_message_item = 1, delete_contact_item };
constexpr apps::MenuItem menu_items[] = {{send_message_item, u"Send message"}, {delete_contact_item, u"Delete contact"}};

// The names the list holds: the ten, or as many as the command line asked for; each contacts
// process's own (a contacts list started again shares the program's image).
struct ListNames {
  std::vector<std::u16string> names{std::begin(contacts_names), std::end(contacts_names)};
};

std::vector<std::u16string>& list_names() {
  static auto* state = new ProcessLocal<ListNames>;
  return state->get().names;
}

// Name k pairs the first name of name k % 10 with the surname of name (k + k / 10) % 10, so that
// the first hundred are the ten names and ninety other pairs; past a hundred a number follows.
std::u16string made_name(long k) {
  std::u16string_view first(contacts_names[k % 10]);
  std::u16string_view other(contacts_names[(k + k / 10) % 10]);
  std::u16string name(first.substr(0, first.find(u' ')));
  name += other.substr(other.find(u' '));
  if (k >= 100) {
    name += u' ';
    for (char digit : std::to_string(k / 100 + 1)) name += static_cast<char16_t>(digit);
  }
  return name;
}

void hold_names(long count) {
  std::vector<std::u16string>& chosen = list_names();
  chosen.clear();
  for (long k = 0; k < count; ++k) chosen.push_back(made_name(k));
}

// The count of "names N" (0 when the line is not that, or N is not a count from 1 to 1000).
long names_asked(std::u16string_view arguments) {
  constexpr std::u16string_view option = u"names ";
  if (!arguments.starts_with(option) || arguments.size() == option.size()) return 0;
  long count = 0;
  for (char16_t c : arguments.substr(option.size())) {
    if (c < u'0' || c > u'9' || count > most_names) return 0;
    count = count * 10 + (c - u'0');
  }
  return count <= most_names ? count : 0;
}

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
  for (const std::u16string& name : list_names())
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  SendMessageW(list, LB_SETCURSEL, 0, 0);
  apps::take_over_list_painting(list);
  return true;
}

std::u16string highlighted_name(HWND list) {
  int row = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
  int length = row >= 0 ? static_cast<int>(SendMessageW(list, LB_GETTEXTLEN, row, 0)) : -1;
  if (length < 0) return {};
  std::u16string name(static_cast<size_t>(length) + 1, u'\0');
  SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(name.data()));
  name.resize(static_cast<size_t>(length));
  return name;
}

// The message editor, addressed to the name ("to NAME" on its command line).
void send_message(HWND list) {
  std::u16string name = highlighted_name(list);
  if (name.empty()) return;
  std::u16string command_line = u"to " + name;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(message_editor, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                      &started))
    return;
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
}

// The highlighted name leaves the list; the highlight goes to the name after it (the one
// before at the end).
void delete_contact(HWND list) {
  int row = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
  if (row < 0) return;
  SendMessageW(list, LB_DELETESTRING, row, 0);
  int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  if (count > 0) SendMessageW(list, LB_SETCURSEL, row < count ? row : count - 1, 0);
}

void menu_command(HWND window, UINT id) {
  HWND list = GetDlgItem(window, list_id);
  if (id == send_message_item) send_message(list);
  if (id == delete_contact_item) delete_contact(list);
}

}  // namespace

extern "C" int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line, int) {
  std::u16string_view arguments = command_line != nullptr ? command_line : u"";
  if (arguments == u"flood") apps::flood_after_each_move();
  if (long count = names_asked(arguments); count > 0) hold_names(count);
  apps::Application contacts{u"ContactsList", u"Contacts", u"Call", u"Menu", create_list, list_id};
  contacts.menu_items = menu_items;
  contacts.menu_item_count = static_cast<int>(std::size(menu_items));
  contacts.menu_command = menu_command;
  return apps::run_application(instance, contacts);
}
