// The reader's dialog services: windows, the active dialog, titles, message boxes and the
// check of prompt formats.
#include "reader_dialogs.h"

#include <string.h>

// The program's start records the main and the reader window here, the action wait its ender,
// the information dialog itself as the dialog closed with OK and the reader menu its dialog.
READER_WINDOWS reader_windows = {nullptr, nullptr, nullptr, nullptr};
HWND active_dialog = nullptr;

namespace {

void (*action_wait_ender)() = nullptr;

bool is_flag(WCHAR c) { return c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'0'; }
bool is_digit(WCHAR c) { return c >= u'0' && c <= u'9'; }

// The conversion letter after a '%' at `text` (0 for a malformed one); `text` moves past it.
WCHAR next_conversion(const WCHAR*& text) {
  while (is_flag(*text)) ++text;
  while (is_digit(*text)) ++text;
  if (*text == u'.') {
    ++text;
    while (is_digit(*text)) ++text;
  }
  WCHAR letter = *text;
  if (letter == 0 || letter == u'*') return 0;
  ++text;
  return letter;
}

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

int prompt_format_fits(const WCHAR* format, const char* conversions) {
  if (format == nullptr) return 0;
  size_t expected = 0;
  for (const WCHAR* text = format; *text != 0;) {
    if (*text++ != u'%') continue;
    if (*text == u'%') {
      ++text;
      continue;
    }
    WCHAR letter = next_conversion(text);
    if (letter == 0 || conversions[expected] == 0 ||
        letter != static_cast<WCHAR>(conversions[expected]))
      return 0;
    ++expected;
  }
  return conversions[expected] == 0 ? 1 : 0;
}
