// The reader's shared windows: the windows, the active dialog, titles and message boxes.
#include "reader_windows.h"

// The program's start records the main and the reader window here, the action wait its ender,
// the information dialog itself as the dialog closed with OK and the reader menu its dialog.
READER_WINDOWS reader_windows = {nullptr, nullptr, nullptr, nullptr};
HWND active_dialog = nullptr;

namespace {

void (*action_wait_ender)() = nullptr;

}  // namespace

void set_action_wait_ender(void (*end_wait)()) { action_wait_ender = end_wait; }

void end_running_action_wait() {
  if (action_wait_ender != nullptr) action_wait_ender();
}

int reader_message_box(HWND owner, const WCHAR* text, const WCHAR* title, UINT style) {
  end_running_action_wait();
  return MessageBoxW(owner, text, title, style);
}

void set_window_title(HWND window, const WCHAR* text) {
  const WCHAR* shown = text != nullptr ? text : u"";
  SetWindowTextW(window, shown);
  if (window != nullptr && window == active_dialog && reader_windows.main_window != nullptr)
    SetWindowTextW(reader_windows.main_window, shown);
}
