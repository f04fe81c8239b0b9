// The reader window's procedure: the first stage that keeps an action wait short, the table
// of the window's messages and the dispatch of WM_READER_EVENT codes by the reader's state.
#include <new>

#include "detection_lock.h"
#include "detection_thread.h"
#include "hotkey_command.h"
#include "library_startup.h"
#include "model_link.h"
#include "osmshare.h"
#include "qvlwinhk.h"
#include "reader_windows.h"
#include "reader_dispatch.h"
#include "reader_links.h"
#include "reader_state.h"
#include "settings_lifecycle.h"
#include "situation.h"
#include "sit_view.h"
#include "speech_server_link.h"

namespace {

bool is_situation_code(WPARAM code) { return code == RSIT_NEW_SITUATION || code == RSIT_CALLBACK; }

bool is_key_action_code(WPARAM code) { return code == RSIT_KEY_ACTION || code == RSIT_KEY_ACTION_FLAGGED; }

Situation* take_transfer_sit() {
  return static_cast<Situation*>(
      InterlockedExchangePointer(reinterpret_cast<void* volatile*>(&transfer_sit), nullptr));
}

// Any local process can post to the reader window: a row is used only when it is one of the
// reader's own.
const HOTKEY_COMMAND* checked_row(LPARAM data) {
  const HOTKEY_COMMAND* row = reinterpret_cast<const HOTKEY_COMMAND*>(data);
  return reader_command_links.is_command_row(row) ? row : nullptr;
}

// A burst of queued presses of one row whose flag bit 0 is clear runs once.
void merge_key_burst(HWND window, LPARAM data) {
  const HOTKEY_COMMAND* row = checked_row(data);
  if (row == nullptr || (row->flags & COMMAND_FLAG_EACH_PRESS) != 0) return;
  MSG next;
  while (PeekMessageW(&next, window, WM_READER_EVENT, WM_READER_EVENT, PM_NOREMOVE) &&
         next.wParam == RSIT_KEY_ACTION && next.lParam == data)
    PeekMessageW(&next, window, WM_READER_EVENT, WM_READER_EVENT, PM_REMOVE);
}

// The right soft key's command outside the key mode (the last caller), and the reader key.
constexpr DWORD ROW_RIGHT_SOFT_KEY_CALLER = 935;
constexpr DWORD ROW_READER_KEY = 934;
constexpr BYTE RIGHT_SOFT_KEY = 0x71;  // the phone's right soft key (VK_F2)

// The key a row's command gives to the reader menu in front: 0 for none.
BYTE menu_key_of(const HOTKEY_COMMAND* row) {
  if (row == nullptr) return 0;
  if (row->command_id == ROW_RIGHT_SOFT_KEY_CALLER) return RIGHT_SOFT_KEY;
  if (row->command_id == ROW_READER_KEY) return VK_HOME;
  return 0;
}

// While the reader menu is in front its soft keys and Home are its own: the right soft key's
// command and the reader key give their key to the menu instead (marked, so that the monitor
// lets it pass): the menu's bar opens its pop-up of About and Quit, Home goes to the first page.
// While keys are described the commands run as over any window, so that the reader key opens
// its mode, where star turns the description off.
bool key_given_to_menu(LPARAM data) {
  BYTE key = menu_key_of(checked_row(data));
  if (key == 0) return false;
  HWND menu = reader_windows.menu_dialog;
  if (menu == nullptr || GetForegroundWindow() != menu) return false;
  if (reader_command_links.key_describe_mode_active()) return false;
  keybd_event(key, INJECTED_KEY_MARKER, 0, 0);
  keybd_event(key, INJECTED_KEY_MARKER, KEYEVENTF_KEYUP, 0);
  return true;
}

void handle_reader_event_message(HWND window, WPARAM code, LPARAM data) {
  // Answered at once, also before the reader is ready: the tree is written on this thread,
  // which is the one that changes it.
  if (code == RSIT_VIEW_SITUATION) {
    sit_view_answer(reinterpret_cast<SIT_VIEW_REQUEST*>(data));
    return;
  }
  if (is_situation_code(code)) data = reinterpret_cast<LPARAM>(take_transfer_sit());
  if (code == RSIT_KEY_ACTION && key_given_to_menu(data)) return;
  if (code == RSIT_KEY_ACTION) merge_key_burst(window, data);
  dispatch_situation_message(code, data);
}

void set_progress(WPARAM wparam) {
  DWORD value = LOWORD(wparam);
  DWORD total = HIWORD(wparam);
  if (value == 9999)
    progress_percent = 100;
  else
    progress_percent = total > 0 ? value * 100 / total : 0;
}

// Until the reader is ready the detection hands no situation over and keeps the screen's
// change for its next cycle, which only new drawing or a key would bring. The reader asks for
// that cycle at once, as after a change of its own, so that the screen shown while it started
// (the application opened meanwhile) becomes its first situation.
void ask_detection_for_the_screen() {
  if (ReceiveWnd == nullptr) return;
  osmshare* share = osm_struct;
  if (share != nullptr) osmshare_raise_keys_in_flight(share);
  LPARAM drawn = share != nullptr ? share->message_number : 0;
  if (!PostMessageW(ReceiveWnd, WM_OSM_READER_CHANGE, 0, drawn) && share != nullptr)
    osmshare_lower_keys_in_flight(share);
}

void reader_is_ready() {
  // The start-up completion is queued before the reader is ready, so that it comes before the
  // first situation: a situation handed over at once, from a detection that ran before the
  // completion was queued, would be said before the completion's question (a reader that cannot
  // see the screen's contents saying a bare screen, then asking to install the display driver).
  PostMessageW(reader_windows.reader_window, WM_READER_EVENT, RSIT_STARTED, 0);
  reader_ready = 1;
  speech_link.speech_on = true;
  ask_detection_for_the_screen();
}

// During an action wait: a new situation is installed quietly; other requests go back to the
// queue for after the wait, which they end. 1 when the message was consumed.
int preprocess_during_wait(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_READER_EVENT && wparam == RSIT_NEW_SITUATION) {
    Situation* situation = take_transfer_sit();
    if (situation == nullptr) return 0;
    if (paused)
      delete_situation(situation);
    else
      reader_situation_links.install_situation_quietly(situation);
    action_wait.new_situation_seen = 1;
    return 0;
  }
  bool postponed = message == WM_QUIT || message == WM_TIMER || message == WM_READER_EVENT ||
                   message == WM_READER_CONTROL || message == WM_READER_API_REQUEST;
  if (!postponed) return 0;
  action_wait.keep_pumping = 0;
  PostMessageW(window, message, wparam, lparam);
  return 1;
}

void end_the_session(WPARAM ending, LPARAM how) {
  if (ending == 0 || how != 0) return;
  save_settings_at_exit();
  end_session = 1;
  PostQuitMessage(0);
}

void reader_control(WPARAM what) {
  if (what == 1) stop_speech();
  if (what == 10) reader_device_links.magnifier_set_active();
}

// The messages of the window's table that the first stage handles without consuming them.
void handle_table_message(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_READER_KEY_INFO:
      key_info_pair[0] = static_cast<DWORD>(wparam);
      key_info_pair[1] = static_cast<DWORD>(lparam);
      break;
    case WM_QUERYENDSESSION: save_settings_now(); break;
    case WM_ENDSESSION: end_the_session(wparam, lparam); break;
    case WM_TIMER: dispatch_situation_message(RSIT_TIMER, static_cast<LPARAM>(wparam)); break;
    case WM_READER_SERVER_NOTIFY: handle_server_notification(wparam, lparam); break;
    case WM_READER_CONTROL: reader_control(wparam); break;
    case WM_READER_API_REQUEST: reader_settings_links.api32_serve(wparam, lparam); break;
    case WM_READER_SHOW_MENU: reader_device_links.show_reader_menu(); break;
    case WM_READER_MENU_ACTION: reader_settings_links.run_pending_menu_command(wparam); break;
    default: break;
  }
}

// Code 14: acts only while the library's verdict reports an interceptor failure.
void interceptor_failure() {
  if (interceptor_fail == 0) return;
  reader_halt();
  interceptor_fail = 0;
  save_settings_at_exit();
  PostMessageW(reader_windows.reader_window, WM_QUIT, 0, 0);
}

void end_key_capture() {
  if (!reader_situation_links.has_current_situation()) return;
  reader_command_links.set_reader_mode_bits(0, READER_MODE_KEY_CAPTURE);
  last_command = 0;
}

bool can_describe_keys() { return speech_link.handle != 0 && speech_link.speech_on; }

void announce_key(WPARAM code, LPARAM data) {
  if (!can_describe_keys()) {
    run_special_command(SPECIAL_KEY_DESCRIBE);
    return;
  }
  if (reader_situation_links.has_current_situation()) announce_key_command(code, static_cast<DWORD>(data));
}

void reader_timer(UINT_PTR timer) {
  if (timer == READER_TIMER_CONTINUOUS_READING && reader_command_links.continuous_reading_active()) {
    if (reader_command_links.continuous_reading_timer_step())
      reader_command_links.run_operation_and_speak(90, 0, 0, 0, 0);
  }
  if (timer == READER_TIMER_KEY_TIMEOUT) reader_settings_links.key_timeout_expired();
  if (timer == READER_TIMER_COMMAND_TIMEOUT) reader_settings_links.command_timeout_expired();
}

}  // namespace

int reader_window_preprocess(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  if (action_wait.waiting && preprocess_during_wait(window, message, wparam, lparam)) {
    *result = 0;
    return 1;
  }
  handle_table_message(message, wparam, lparam);
  return 0;
}

LRESULT CALLBACK reader_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  if (reader_window_preprocess(window, message, wparam, lparam, &result)) return result;
  switch (message) {
    case WM_QUIT:
      save_settings_at_exit();
      PostQuitMessage(0);
      return 0;
    case WM_READER_EVENT: handle_reader_event_message(window, wparam, lparam); return 0;
    case WM_READER_READY: reader_is_ready(); return 0;
    case WM_READER_PROGRESS: set_progress(wparam); return 0;
    default: return DefWindowProcW(window, message, wparam, lparam);
  }
}

void dispatch_situation_message(WPARAM code, LPARAM data) {
  if (code == RSIT_CLOSE_ELEMENTS_LIST) {
    reader_device_links.close_elements_list(1);
    return;
  }
  if (code == RSIT_INTERCEPTOR_FAILURE) interceptor_failure();
  if (reader_ready) {
    reader_event(code, data);
    return;
  }
  if (!is_situation_code(code)) return;
  reader_command_links.set_reader_mode_bits(0, READER_MODE_SITUATION_PENDING);
  delete_situation(reinterpret_cast<Situation*>(data));
}

void reader_event(WPARAM code, LPARAM data) {
  Situation* situation = reinterpret_cast<Situation*>(data);
  if (is_key_action_code(code)) {
    if (checked_row(data) != nullptr && reader_situation_links.has_current_situation())
      run_key_command(RSIT_KEY_ACTION, data);
    return;
  }
  switch (code) {
    case RSIT_NEW_SITUATION:
      if (situation != nullptr) reader_situation_links.take_new_situation(situation);
      break;
    case RSIT_CALLBACK: delete_situation(situation); break;
    case RSIT_KEY_CAPTURED:
    case RSIT_KEY_CAPTURED_FLAGGED: end_key_capture(); break;
    case RSIT_TIMER: reader_timer(static_cast<UINT_PTR>(data)); break;
    case RSIT_ANNOUNCE_KEY:
    case RSIT_ANNOUNCE_KEY_18: announce_key(code, data); break;
    case RSIT_KEY_VALUE: stored_key_value = static_cast<DWORD>(data); break;
    case RSIT_STARTED: complete_reader_start(); break;
    case RSIT_RELOAD_MAPS: reload_maps(); break;
    case RSIT_IMPORT_FILE: import_settings_file(); break;
    case RSIT_SPECIAL_COMMAND: run_key_command(RSIT_SPECIAL_COMMAND, data); break;
    case RSIT_DISPLAY_OFF: display_power_changed(0); break;
    case RSIT_DISPLAY_ON: display_power_changed(1); break;
    default: break;
  }
}

void reader_halt() {
  reader_ready = 0;
  reader_device_links.magnifier_stop();
  speech_link.speech_on = false;
  reader_command_links.set_reader_mode_bits(READER_MODE_HALTED, 0);
}
