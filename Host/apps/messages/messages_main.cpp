// The message editor: a new text message with the recipient on one line, the text in a
// multi-line edit field with its caret, a sender's PIN in a password field below it, and the
// soft-key bar ("Send", "Menu"). Up and down move between the fields at their first and last
// lines; the back key closes it. With "line N" on its command line the draft is one line of N
// characters (words of a sentence repeated), for typing at the end of a line of a known length;
// with "to NAME" the message is addressed to that name. The menu clears the text.
#include "common/app_frame.h"
#include "common/soft_key_bar.h"

#include <windows.h>

#include <host/process_local.h>

#include <iterator>
#include <string>
#include <string_view>

namespace {

constexpr int recipient_id = 200;
constexpr int body_id = 201;
constexpr int pin_id = 202;
constexpr int label_width = 30;
constexpr int field_height = 22;
constexpr int gap = 4;

constexpr WCHAR default_recipient[] = u"Anna Berger";
constexpr WCHAR draft[] = u"See you at eight.\r\nBring the map.";
constexpr WCHAR draft_words[] = u"the ferry leaves the harbour at nine ";
constexpr long longest_draft_line = 2000;

enum MenuItemId : UINT { clear_text_item = 1 };
constexpr apps::MenuItem menu_items[] = {{clear_text_item, u"Clear text"}};

// The name the message is addressed to: each editor process's own.
std::u16string& recipient() {
  static auto* name = new ProcessLocal<std::u16string>;
  return name->get();
}

// The draft the body starts with: the usual one, or one line of the length asked for.
std::u16string& draft_text() {
  static std::u16string text = draft;
  return text;
}

void draft_one_line(long length) {
  std::u16string line;
  while (static_cast<long>(line.size()) < length) line += draft_words;
  line.resize(static_cast<size_t>(length));
  draft_text() = line;
}

HWND field(HWND parent, int id, DWORD style, LPCWSTR text, const RECT& place) {
  return CreateWindowExW(0, u"edit", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, place.left, place.top,
                         place.right - place.left, place.bottom - place.top, parent,
                         reinterpret_cast<HMENU>(id), nullptr, nullptr);
}

bool create_fields(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  int top = apps::title_height + gap;
  CreateWindowExW(0, u"static", u"To:", WS_CHILD | WS_VISIBLE, gap, top, label_width, field_height, window,
                  nullptr, nullptr, nullptr);
  RECT line{gap + label_width, top, client.right - gap, top + field_height};
  const WCHAR* to = recipient().empty() ? default_recipient : recipient().c_str();
  if (field(window, recipient_id, 0, to, line) == nullptr) return false;
  long pin_top = client.bottom - apps::soft_key_bar_height - gap - field_height;
  RECT body{gap, line.bottom + gap, client.right - gap, pin_top - gap};
  HWND text = field(window, body_id, ES_MULTILINE, draft_text().c_str(), body);
  if (text == nullptr) return false;
  CreateWindowExW(0, u"static", u"PIN:", WS_CHILD | WS_VISIBLE, gap, pin_top, label_width, field_height, window,
                  nullptr, nullptr, nullptr);
  RECT pin{gap + label_width, pin_top, client.right - gap, pin_top + field_height};
  if (field(window, pin_id, ES_PASSWORD, u"", pin) == nullptr) return false;
  // The caret waits at the end of the draft.
  int length = GetWindowTextLengthW(text);
  SendMessageW(text, EM_SETSEL, length, length);
  return true;
}

// Down on the recipient's line goes to the text and down on the text's last line to the PIN;
// up goes back the same way.
bool move_between_fields(HWND window, const MSG& message) {
  if (message.message != WM_KEYDOWN || (message.wParam != VK_UP && message.wParam != VK_DOWN)) return false;
  HWND to = GetDlgItem(window, recipient_id);
  HWND text = GetDlgItem(window, body_id);
  HWND pin = GetDlgItem(window, pin_id);
  bool down = message.wParam == VK_DOWN;
  if ((message.hwnd == to && down) || (message.hwnd == pin && !down)) {
    SetFocus(text);
    return true;
  }
  if (message.hwnd != text) return false;
  int line = static_cast<int>(SendMessageW(text, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0));
  int last_line = static_cast<int>(SendMessageW(text, EM_GETLINECOUNT, 0, 0)) - 1;
  if (!down && line == 0) {
    SetFocus(to);
    return true;
  }
  if (down && line == last_line) {
    SetFocus(pin);
    return true;
  }
  return false;
}

// The text is emptied and takes the focus, its caret at its start.
void menu_command(HWND window, UINT id) {
  if (id != clear_text_item) return;
  HWND text = GetDlgItem(window, body_id);
  SetWindowTextW(text, u"");
  SetFocus(text);
}

}  // namespace

extern "C" int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line, int) {
  std::u16string_view arguments = command_line != nullptr ? command_line : u"";
  if (arguments.starts_with(u"line ")) {
    long length = 0;
    for (char16_t c : arguments.substr(5)) {
      if (c < u'0' || c > u'9' || length > longest_draft_line) {
        length = 0;
        break;
      }
      length = length * 10 + (c - u'0');
    }
    if (length > 0 && length <= longest_draft_line) draft_one_line(length);
  }
  if (arguments.starts_with(u"to ") && arguments.size() > 3) recipient() = arguments.substr(3);
  apps::Application editor{u"MessageEditor", u"New message", u"Send", u"Menu", create_fields, body_id,
                           move_between_fields};
  editor.menu_items = menu_items;
  editor.menu_item_count = static_cast<int>(std::size(menu_items));
  editor.menu_command = menu_command;
  return apps::run_application(instance, editor);
}
