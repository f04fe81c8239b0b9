#include "reader_links.h"
#include "links_tables.h"

#include <cstring>

#include "link_records.h"
#include "situation.h"

namespace {

// Until the reader menu exists, its request is only noted in the debug output.
void note_menu_request() { OutputDebugStringW(u"Sayro: reader menu requested\r\n"); }
void delete_given_situation(Situation* situation) { delete_situation(situation); }
void nothing() {}
int none() { return 0; }
int no_object(const void*) { return 0; }
int no_row(const HOTKEY_COMMAND*) { return 0; }
void ignore_word(DWORD) {}
void ignore_int(int) {}
void no_operation(DWORD, DWORD, DWORD, int, int) {}
const HOTKEY_COMMAND* no_command(DWORD, DWORD) { return nullptr; }
const WCHAR* no_row_text(const HOTKEY_COMMAND*) { return nullptr; }
const WCHAR* no_text(DWORD) { return nullptr; }
int no_actions(DWORD) { return 0; }
void ignore_entry_key(DWORD, DWORD, DWORD) {}
void ignore_letter(WCHAR) {}
int not_taken(MSG*) { return 0; }
void ignore_request(WPARAM, LPARAM) {}
void ignore_files(const WCHAR*, const WCHAR*) {}
void ignore_pair(DWORD, DWORD) {}
void ignore_which(WPARAM) {}
void ignore_page_event(LPARAM, DWORD) {}

// Until the keyboard modes land, the reader mode bits are kept here; the hot-key mode is 0.
DWORD default_mode_bits = 0;
void keep_mode_bits(DWORD set, DWORD clear) { default_mode_bits = (default_mode_bits | set) & ~clear; }
DWORD kept_mode_bits() { return default_mode_bits; }
DWORD mode_zero() { return 0; }

const READER_SITUATION_LINKS situation_defaults = {
    delete_given_situation, delete_given_situation, nothing, none, none, no_object, nothing};
const READER_COMMAND_LINKS command_defaults = {
    no_row,  ignore_word, no_operation, ignore_word, nothing,     no_command,     no_row_text,
    no_actions, no_text,  no_text,      no_text,     no_text,     no_text,        nothing,
    nothing, none,        ignore_entry_key, ignore_int, ignore_word, none,         ignore_int,
    none,    nothing,     ignore_letter, keep_mode_bits, kept_mode_bits, mode_zero, none};
const READER_DEVICE_LINKS device_defaults = {note_menu_request, not_taken, nothing, ignore_int,
                                             ignore_int, nothing,  nothing, ignore_word,
                                             nothing,   nothing,   nothing,    ignore_int,
                                             ignore_page_event};
const READER_SETTINGS_LINKS settings_defaults = {none,      ignore_request, nothing, ignore_files,
                                                 ignore_pair, nothing,      nothing, ignore_which};

}  // namespace

READER_SITUATION_LINKS reader_situation_links = situation_defaults;
READER_COMMAND_LINKS reader_command_links = command_defaults;
READER_DEVICE_LINKS reader_device_links = device_defaults;
READER_SETTINGS_LINKS reader_settings_links = settings_defaults;

void set_reader_situation_links(const READER_SITUATION_LINKS* links) {
  install_links(reader_situation_links, links, situation_defaults);
}
void set_reader_command_links(const READER_COMMAND_LINKS* links) {
  install_links(reader_command_links, links, command_defaults);
}
void set_reader_device_links(const READER_DEVICE_LINKS* links) {
  install_links(reader_device_links, links, device_defaults);
}
void set_reader_settings_links(const READER_SETTINGS_LINKS* links) {
  install_links(reader_settings_links, links, settings_defaults);
}

LINKS_TABLE reader_situation_links_table() {
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(READER_SITUATION_LINKS, take_new_situation),
      LINK_ENTRY_OF(READER_SITUATION_LINKS, install_situation_quietly),
      LINK_ENTRY_OF(READER_SITUATION_LINKS, release_reader_situations),
      LINK_ENTRY_OF(READER_SITUATION_LINKS, has_current_situation),
      LINK_ENTRY_OF(READER_SITUATION_LINKS, current_reading_mode),
      LINK_ENTRY_OF(READER_SITUATION_LINKS, awaited_object_present),
      LINK_ENTRY_OF(READER_SITUATION_LINKS, delete_kept_control_readers)};
  return links_table("READER_SITUATION_LINKS", reader_situation_links, situation_defaults, entries);
}

LINKS_TABLE reader_command_links_table() {
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(READER_COMMAND_LINKS, is_command_row),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, count_command_use),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, run_operation_and_speak),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, remember_mode_command),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, free_last_output),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, find_command_for_key),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, command_spoken_name),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, operation_has_actions),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, operation_description),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, operation_rule_text),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, operation_map_text),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, key_name),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, describe_key_combination),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, release_description_texts),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, hotkey_closedown),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, text_entry_active),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, text_entry_key),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, start_text_entry),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, enter_or_leave_virtual_focus),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, continuous_reading_active),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, leave_continuous_reading),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, continuous_reading_timer_step),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, finish_continuous_reading),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, activate_menu_letter),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, set_reader_mode_bits),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, reader_mode_bits),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, hotkey_mode),
      LINK_ENTRY_OF(READER_COMMAND_LINKS, key_describe_mode_active)};
  return links_table("READER_COMMAND_LINKS", reader_command_links, command_defaults, entries);
}

LINKS_TABLE reader_device_links_table() {
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(READER_DEVICE_LINKS, show_reader_menu),
      LINK_ENTRY_OF(READER_DEVICE_LINKS, dialog_message),
      LINK_ENTRY_OF(READER_DEVICE_LINKS, show_information_dialog),
      LINK_ENTRY_OF(READER_DEVICE_LINKS, close_elements_list),
      LINK_ENTRY_OF(READER_DEVICE_LINKS, magnifier_start),
      LINK_ENTRY_OF(READER_DEVICE_LINKS, magnifier_stop),
      LINK_ENTRY_OF(READER_DEVICE_LINKS, magnifier_set_active),
      LINK_ENTRY_OF(READER_DEVICE_LINKS, run_sticky_mode_command),
      LINK_ENTRY_OF(READER_DEVICE_LINKS, cancel_sticky_modes),
      LINK_ENTRY_OF(READER_DEVICE_LINKS, read_screen_scale),
      LINK_ENTRY_OF(READER_DEVICE_LINKS, release_screen_scale),
      LINK_ENTRY_OF(READER_DEVICE_LINKS, restore_system_tweaks),
      LINK_ENTRY_OF(READER_DEVICE_LINKS, take_page_event)};
  return links_table("READER_DEVICE_LINKS", reader_device_links, device_defaults, entries);
}

LINKS_TABLE reader_settings_links_table() {
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(READER_SETTINGS_LINKS, api32_open),
      LINK_ENTRY_OF(READER_SETTINGS_LINKS, api32_serve),
      LINK_ENTRY_OF(READER_SETTINGS_LINKS, api32_close),
      LINK_ENTRY_OF(READER_SETTINGS_LINKS, import_settings_folder),
      LINK_ENTRY_OF(READER_SETTINGS_LINKS, param_mode_command),
      LINK_ENTRY_OF(READER_SETTINGS_LINKS, key_timeout_expired),
      LINK_ENTRY_OF(READER_SETTINGS_LINKS, command_timeout_expired),
      LINK_ENTRY_OF(READER_SETTINGS_LINKS, run_pending_menu_command)};
  return links_table("READER_SETTINGS_LINKS", reader_settings_links, settings_defaults, entries);
}
