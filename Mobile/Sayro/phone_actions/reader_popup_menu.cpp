// The reader's popup menu of device services: the reader menu, the task switcher, the keyboard
// driver's configuration, the restart, the device status report and two operations left to
// run with the next situation.
#include <stdio.h>

#include <string>

#include "reader_program.h"
#include "phone_actions.h"
#include "qvl_pro_s.h"
#include "qvl_systeminfo.h"
#include "reader_contract.h"
#include "prompt_formats.h"
#include "reader_windows.h"
#include "reader_state.h"
#include "settings_lifecycle.h"
#include "system_info.h"
#include "system_tweaks.h"
#include "task_switcher.h"

namespace {

enum POPUP_ITEM : UINT {
  ITEM_READER_MENU = 1,
  ITEM_TASK_SWITCHER = 3,
  ITEM_KEYBOARD_DRIVER = 4,
  ITEM_RESTART = 5,
  ITEM_DEVICE_STATUS = 6,
  ITEM_SCHEDULED_ACTION = 7,
  ITEM_SCHEDULED_STATUS = 9,
};

struct POPUP_ROW {
  UINT item;
  int prompt;
};
constexpr POPUP_ROW popup_rows[] = {
    {ITEM_READER_MENU, 3271},     {ITEM_TASK_SWITCHER, 4159},    {ITEM_KEYBOARD_DRIVER, 4169},
    {ITEM_RESTART, 4170},         {ITEM_DEVICE_STATUS, 4171},    {ITEM_SCHEDULED_ACTION, 4860},
    {ITEM_SCHEDULED_STATUS, 6113},
};

constexpr int PROMPT_SOFT_RESET = 4170;
constexpr int PROMPT_DEVICE_STATUS = 4171;
constexpr int PROMPT_SOFT_RESET_CONFIRM = 4172;
constexpr int PROMPT_STATUS_BATTERY = 4173;
constexpr int PROMPT_STATUS_BATTERY_TIME = 4174;
constexpr int PROMPT_STATUS_MEMORY = 4175;
constexpr int PROMPT_EXTERNAL_POWER = 1059;
constexpr int PROMPT_NETWORK_CONNECTED = 1058;

constexpr DWORD OPERATION_OF_ITEM_7 = 477;
constexpr DWORD OPERATION_OF_ITEM_9 = 232;

constexpr WCHAR KEYBOARD_DRIVER_CLASS[] = u"WCE_Quorvel Keyboard Driver";
constexpr UINT KEYBOARD_DRIVER_CONFIGURE = WM_USER + 1;
constexpr UINT QUESTION_STYLE = MB_YESNO | MB_SETFOREGROUND | MB_TOPMOST;
constexpr UINT REPORT_STYLE = MB_OK | MB_SETFOREGROUND | MB_TOPMOST;
constexpr int LINE_SIZE = 256;
constexpr DWORD BYTES_PER_MEGABYTE = 1u << 20;

const WCHAR* prompt_text(int number) {
  const WCHAR* text = qvlpro_GetPromptW(number);
  return text != nullptr ? text : u"";
}

void configure_keyboard_driver() {
  HWND driver = FindWindowW(KEYBOARD_DRIVER_CLASS, nullptr);
  if (driver != nullptr) PostMessageW(driver, KEYBOARD_DRIVER_CONFIGURE, 0, 0);
}

// The restart skips the reader's stop: the changed settings are saved and the system tweaks
// put back first, so that the user's data survive it.
void restart_after_question() {
  int answer = reader_message_box(nullptr, prompt_text(PROMPT_SOFT_RESET_CONFIRM), prompt_text(PROMPT_SOFT_RESET),
                                  QUESTION_STYLE);
  if (answer != IDYES) return;
  save_settings_now();
  restore_system_tweaks(0);
  request_device_restart();
}

// Appends one status line made of a prompt used as a format; a prompt that does not fit its
// arguments is left out.
template <typename... Values>
void append_status_line(std::u16string& report, int prompt, const char* conversions, Values... values) {
  const WCHAR* format = prompt_text(prompt);
  if (!prompt_format_fits(format, conversions)) return;
  WCHAR line[LINE_SIZE] = {};
  _snwprintf(line, LINE_SIZE - 1, format, values...);
  report += line;
  report += u"\n";
}

void append_prompt_line(std::u16string& report, int prompt) {
  report += prompt_text(prompt);
  report += u"\n";
}

void show_device_status() {
  update_system_info();
  const QVL_SYSTEMINFO& info = qvl_systeminfo;
  std::u16string report;
  append_status_line(report, PROMPT_STATUS_BATTERY, "d", static_cast<int>(info.main_battery_percent));
  if (info.battery_time_text[0] != 0)
    append_status_line(report, PROMPT_STATUS_BATTERY_TIME, "dd", static_cast<int>(info.battery_hours),
                       static_cast<int>(info.battery_minutes));
  append_status_line(report, PROMPT_STATUS_MEMORY, "uu",
                     static_cast<unsigned>(info.available_physical_memory / BYTES_PER_MEGABYTE),
                     static_cast<unsigned>(info.available_physical_memory));
  // Only a known external supply: an unknown power state (-1) is not reported as one.
  if (info.ac_line == 1) append_prompt_line(report, PROMPT_EXTERNAL_POWER);
  if (info.network_connected != 0) append_prompt_line(report, PROMPT_NETWORK_CONNECTED);
  reader_message_box(nullptr, report.c_str(), prompt_text(PROMPT_DEVICE_STATUS), REPORT_STYLE);
}

void schedule_operation(DWORD operation) {
  pending_command = operation;
  pending_command_time = GetTickCount();
}

void run_popup_item(UINT item) {
  switch (item) {
    case ITEM_READER_MENU: PostMessageW(reader_windows.reader_window, WM_READER_SHOW_MENU, 0, 0); break;
    case ITEM_TASK_SWITCHER: show_task_switcher(0); break;
    case ITEM_KEYBOARD_DRIVER: configure_keyboard_driver(); break;
    case ITEM_RESTART: restart_after_question(); break;
    case ITEM_DEVICE_STATUS: show_device_status(); break;
    case ITEM_SCHEDULED_ACTION: schedule_operation(OPERATION_OF_ITEM_7); break;
    case ITEM_SCHEDULED_STATUS: schedule_operation(OPERATION_OF_ITEM_9); break;
    default: break;
  }
}

}  // namespace

HMENU make_reader_popup_menu() {
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return nullptr;
  for (const POPUP_ROW& row : popup_rows) AppendMenuW(menu, MF_STRING, row.item, prompt_text(row.prompt));
  return menu;
}

void show_reader_popup_menu() {
  HWND main_window = reader_windows.main_window;
  if (main_window == nullptr || !IsWindow(main_window)) return;
  // Not while the reader menu is open.
  if (reader_windows.menu_dialog != nullptr && IsWindow(reader_windows.menu_dialog)) return;
  HMENU menu = make_reader_popup_menu();
  if (menu == nullptr) return;
  UINT item = static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 0, main_window, nullptr));
  DestroyMenu(menu);
  run_popup_item(item);
}
