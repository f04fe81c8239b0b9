// Closing the reader's dialogs: the dialog a window owns, found in z-order and closed with the
// command its buttons offer, the chain of owners up to the main window, and ending a dialog
// with the main window's title following the dialog that stays open.
#include "qvl_pro_s.h"
#include "reader_windows.h"
#include "settings_lifecycle.h"

namespace {

HWND dialog_to_close = nullptr;
HWND last_searched_window = nullptr;

// The owner of a window; none when it is the desktop, the main window or the reader window.
HWND owner_of(HWND window) {
  HWND owner = GetWindow(window, GW_OWNER);
  if (owner == GetDesktopWindow() || owner == reader_windows.main_window ||
      owner == reader_windows.reader_window)
    return nullptr;
  return owner;
}

bool is_tool_window(HWND window) {
  return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
}

HWND first_owned_window(HWND owner) {
  for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window != nullptr;
       window = GetWindow(window, GW_HWNDNEXT)) {
    if (window != owner && IsWindowVisible(window) && !is_tool_window(window) &&
        GetWindow(window, GW_OWNER) == owner)
      return window;
  }
  return nullptr;
}

void send_command(HWND window, int id) {
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

// Cancel, else "no", else OK: the first button the dialog has.
int closing_command(HWND dialog) {
  for (int id : {IDCANCEL, IDNO, IDOK})
    if (GetDlgItem(dialog, id) != nullptr) return id;
  return 0;
}

// Cancel to the dialog and to each owner above it, leaving out the menu dialog.
void cancel_owner_chain(HWND dialog) {
  for (HWND window = dialog; window != nullptr; window = owner_of(window))
    if (window != reader_windows.menu_dialog) send_command(window, IDCANCEL);
}

}  // namespace

HWND find_owned_dialog(HWND window) {
  if (window == nullptr)
    window = reader_windows.menu_dialog != nullptr ? reader_windows.menu_dialog
                                                   : reader_windows.main_window;
  HWND found = window != nullptr ? first_owned_window(window) : nullptr;
  if (found != nullptr) dialog_to_close = found;
  last_searched_window = found != nullptr ? found : window;
  return found;
}

void close_owned_dialog(HWND window) {
  if (dialog_to_close != nullptr) {
    int command = closing_command(dialog_to_close);
    if (command != 0) send_command(dialog_to_close, command);
  }
  HWND before = dialog_to_close;
  find_owned_dialog(window);
  if (dialog_to_close == before) dialog_to_close = nullptr;
}

void close_reader_dialogs() {
  if (reader_windows.menu_dialog != nullptr) {
    find_owned_dialog(active_dialog);
    close_owned_dialog(active_dialog);
  }
  if (active_dialog != nullptr) {
    find_owned_dialog(active_dialog);
    close_owned_dialog(active_dialog);
    if (active_dialog != nullptr && first_owned_window(active_dialog) == nullptr)
      cancel_owner_chain(active_dialog);
  }
  if (reader_windows.ok_dialog != nullptr) send_command(reader_windows.ok_dialog, IDOK);
}

void refresh_main_window_title() {
  if (reader_windows.main_window == nullptr) return;
  WCHAR title[256] = {};
  if (active_dialog != nullptr) GetWindowTextW(active_dialog, title, 256);
  const WCHAR* text = active_dialog != nullptr ? title : qvlpro_GetPromptW(PROMPT_MAIN_WINDOW_TITLE);
  SetWindowTextW(reader_windows.main_window, text != nullptr ? text : u"");
}

BOOL end_reader_dialog(HWND dialog, int result) {
  if (dialog != nullptr && dialog == active_dialog) {
    active_dialog = owner_of(dialog);
    refresh_main_window_title();
  }
  return EndDialog(dialog, result);
}
