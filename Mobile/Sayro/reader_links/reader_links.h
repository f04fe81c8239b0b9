// What the reader window's handlers reach of the reader parts that are built beside it: the
// situation pipeline, the operations engine, the command tables, text entry and reading, the
// device services (menu, dialogs, elements list, magnifier, sticky keys, tweaks, screen scale)
// and the external settings interface. Every entry has a default that does nothing (answers
// 0 or null); each owner installs its entries when it lands. A null record or entry given to
// a setter restores the default.
#pragma once

#include <windows.h>

class Situation;
struct HOTKEY_COMMAND;

struct READER_SITUATION_LINKS {
  // Takes a new situation (the reader is ready and it came with RSIT_NEW_SITUATION); the
  // situation is the taker's from then on. Default: delete_situation.
  void (*take_new_situation)(Situation* situation);
  // During an action wait: installs the situation without speech (announcement word cleared,
  // install, focus update, magnifier flush, word cleared again). Default: delete_situation.
  void (*install_situation_quietly)(Situation* situation);
  // Releases the previous and the current reader situation and clears both.
  void (*release_reader_situations)();
  int (*has_current_situation)();
  // The current situation's reading mode (0 none).
  int (*current_reading_mode)();
  // The awaited object of an action is present in the current situation: 1, else 0.
  int (*awaited_object_present)(const void* object);
  // Deletes every kept control reader.
  void (*delete_kept_control_readers)();
};

struct READER_COMMAND_LINKS {
  // 1 when the row is a row of the command table, the dynamic command table or the
  // key-describe row.
  int (*is_command_row)(const HOTKEY_COMMAND* row);
  void (*count_command_use)(DWORD command_id);
  // The operations engine: runs the operation and speaks what it gives.
  void (*run_operation_and_speak)(DWORD command, DWORD context, DWORD key_flag, int suppress_repeat,
                                  int refresh_list);
  // Remembers a command of hot-key modes 16 to 19 for the operations engine.
  void (*remember_mode_command)(DWORD command_id);
  void (*free_last_output)();
  // The command bound to the key in the current mode (key flag 32 for the second announce code).
  const HOTKEY_COMMAND* (*find_command_for_key)(DWORD key_press, DWORD key_flag);
  // The texts of a key description (null: none); each valid until release_description_texts.
  const WCHAR* (*command_spoken_name)(const HOTKEY_COMMAND* row);
  // Of an operation's row: its description, then the texts of the rule and of its map entry.
  int (*operation_has_actions)(DWORD command);
  const WCHAR* (*operation_description)(DWORD command);
  const WCHAR* (*operation_rule_text)(DWORD command);
  const WCHAR* (*operation_map_text)(DWORD command);
  const WCHAR* (*key_name)(DWORD key_press);
  const WCHAR* (*describe_key_combination)(DWORD key_press);
  void (*release_description_texts)();
  // The hot-key and statistics close-down (a second call does nothing).
  void (*hotkey_closedown)();
  int (*text_entry_active)();
  void (*text_entry_key)(DWORD code, DWORD data, DWORD flags);
  void (*start_text_entry)(int prompt);
  void (*enter_or_leave_virtual_focus)(DWORD command);
  // Continuous reading: present on the current situation, left with a code, the timer step
  // (timer 10: 1 when the operation 90 is to run), and finished before a dialog.
  int (*continuous_reading_active)();
  void (*leave_continuous_reading)(int code);
  int (*continuous_reading_timer_step)();
  void (*finish_continuous_reading)();
  // Activates the menu item of the letter.
  void (*activate_menu_letter)(WCHAR letter);
  // Reader mode bits and the hot-key mode that they choose.
  void (*set_reader_mode_bits)(DWORD set, DWORD clear);
  DWORD (*reader_mode_bits)();
  DWORD (*hotkey_mode)();
  // 1 while keys are described (the monitor's catch-all names every key no mode binds).
  int (*key_describe_mode_active)();
};

struct READER_DEVICE_LINKS {
  void (*show_reader_menu)();
  // Offers a message to the open elements list, the kept dialog and the reader menu: 1 taken.
  int (*dialog_message)(MSG* message);
  void (*show_information_dialog)();
  void (*close_elements_list)(int how);
  void (*magnifier_start)(int mode);
  void (*magnifier_stop)();
  void (*magnifier_set_active)();
  void (*run_sticky_mode_command)(DWORD number);
  // Ends the sticky modes, saying so when sticky shift was on.
  void (*cancel_sticky_modes)();
  void (*read_screen_scale)();
  void (*release_screen_scale)();
  void (*restore_system_tweaks)(int ending_session);
  // A page event of the page server (WM_PAGE_EVENT's lParam) at the reader's main window.
  void (*take_page_event)(LPARAM event, DWORD posted_at);
};

struct READER_SETTINGS_LINKS {
  // 0, or 4 (no mapping) or 5 (no view).
  int (*api32_open)();
  void (*api32_serve)(WPARAM kind, LPARAM tag);
  void (*api32_close)();
  void (*import_settings_folder)(const WCHAR* folder, const WCHAR* file_name);
  void (*param_mode_command)(DWORD number, DWORD data);
  void (*key_timeout_expired)();
  void (*command_timeout_expired)();
  void (*run_pending_menu_command)(WPARAM which);
};

extern READER_SITUATION_LINKS reader_situation_links;
extern READER_COMMAND_LINKS reader_command_links;
extern READER_DEVICE_LINKS reader_device_links;
extern READER_SETTINGS_LINKS reader_settings_links;

void set_reader_situation_links(const READER_SITUATION_LINKS* links);
void set_reader_command_links(const READER_COMMAND_LINKS* links);
void set_reader_device_links(const READER_DEVICE_LINKS* links);
void set_reader_settings_links(const READER_SETTINGS_LINKS* links);

struct LINKS_TABLE;
// The table's entries and stand-ins, for the walk over the program's links tables.
LINKS_TABLE reader_situation_links_table();
LINKS_TABLE reader_command_links_table();
LINKS_TABLE reader_device_links_table();
LINKS_TABLE reader_settings_links_table();
