// The main thread's message handling outside the main loop's own wait: the dispatch with the
// reader's keyboard filter and dialogs, the pump that waits of other parts call, and the wait
// of an action for the screen to change.
#include "reader_windows.h"
#include "reader_dispatch.h"
#include "reader_links.h"
#include "reader_state.h"
#include "reader_window.h"

namespace {

constexpr DWORD ACTION_WAIT_STEP_MS = 10;
constexpr WCHAR TEXT_ENTRY_CHARACTER_CODE = 408;

bool is_keyboard_message(UINT message) { return message >= WM_KEYDOWN && message <= WM_SYSDEADCHAR; }

// The reader window's keyboard messages: 1 when the message is to be translated and
// dispatched, 0 when it was dispatched already or is dropped.
int filter_reader_key(MSG* message) {
  switch (message->message) {
    case WM_KEYDOWN:
    case WM_KEYUP: return reader_command_links.text_entry_active() ? 1 : 0;
    case WM_CHAR:
      if (reader_command_links.hotkey_mode() == HOTKEY_MODE_KEY_DESCRIBE)
        describe_char = static_cast<WCHAR>(message->wParam);
      else if (reader_command_links.text_entry_active())
        // Said at once, over the entry's prompt and the echo of the character before: typed
        // faster than a letter's name is said, the echoes must not queue ever further behind.
        reader_command_links.text_entry_key(TEXT_ENTRY_CHARACTER_CODE, static_cast<DWORD>(message->wParam), 1);
      DispatchMessageW(message);
      return 0;
    case WM_DEADCHAR:
    case WM_SYSCHAR:
    case WM_SYSDEADCHAR: DispatchMessageW(message); return 0;
    default: return 0;  // system key down and up
  }
}

void forward_without_window(MSG* message) {
  if (message->hwnd == nullptr && message->message > WM_USER + 1)
    reader_window_proc(nullptr, message->message, message->wParam, message->lParam);
}

bool elapsed(DWORD start, DWORD limit) { return GetTickCount() - start >= limit; }

// Takes and dispatches what waits; false when the wait was aborted.
bool pump_for_wait(int* abort_word) {
  MSG message;
  while (action_wait.keep_pumping && !action_wait.new_situation_seen &&
         PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    action_wait.abort_word = abort_word;
    if (message.message == WM_QUIT && message.hwnd == nullptr) {
      // Every quit is kept for the main loop.
      PostMessageW(nullptr, WM_QUIT, message.wParam, message.lParam);
      action_wait.keep_pumping = 0;
      break;
    }
    dispatch_reader_message(&message);
    if (*abort_word) return false;
  }
  return true;
}

int action_wait_result(const ACTION_WAIT* action, DWORD start) {
  if (!elapsed(start, action->minimum_ms) || !action_wait.new_situation_seen) return 0;
  if (!action->wait_for_object) return ACTION_WAIT_DONE;
  return reader_situation_links.awaited_object_present(action->object) ? ACTION_WAIT_DONE : 0;
}

int wait_steps(const ACTION_WAIT* action) {
  DWORD start = GetTickCount();
  int abort_word = 0;
  for (;;) {
    if (!pump_for_wait(&abort_word)) return ACTION_WAIT_TIMED_OUT;
    int result = action_wait_result(action, start);
    if (result != 0) return result;
    if (elapsed(start, action->maximum_ms)) return ACTION_WAIT_TIMED_OUT;
    if (!action_wait.keep_pumping) return ACTION_WAIT_DONE;
    Sleep(ACTION_WAIT_STEP_MS);
  }
}

}  // namespace

int filter_reader_message(MSG* message) {
  if (message->hwnd == reader_windows.reader_window && reader_windows.reader_window != nullptr &&
      is_keyboard_message(message->message))
    return filter_reader_key(message);
  return reader_device_links.dialog_message(message) ? 0 : 1;
}

void dispatch_reader_message(MSG* message) {
  if (filter_reader_message(message)) {
    TranslateMessage(message);
    DispatchMessageW(message);
  }
  forward_without_window(message);
  if (message->message == WM_READER_SHOW_MENU && active_dialog != nullptr) reader_device_links.show_reader_menu();
}

void pump_messages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostMessageW(message.hwnd, WM_QUIT, message.wParam, message.lParam);
      return;
    }
    dispatch_reader_message(&message);
  }
}

int run_action_wait(const ACTION_WAIT* action) {
  action_wait.waiting = 1;
  action_wait.keep_pumping = 1;
  action_wait.new_situation_seen = 0;
  // A message box or dialog of the reader ends the wait before it shows.
  set_action_wait_ender(end_action_wait);
  int result = wait_steps(action);
  set_action_wait_ender(nullptr);
  action_wait.waiting = 0;
  action_wait.abort_word = nullptr;
  return result;
}

void end_action_wait() {
  if (!action_wait.waiting) return;
  action_wait.keep_pumping = 0;
  if (action_wait.abort_word != nullptr) *action_wait.abort_word = 1;
  action_wait.waiting = 0;
  action_wait.new_situation_seen = 1;
  reader_command_links.finish_continuous_reading();
}
