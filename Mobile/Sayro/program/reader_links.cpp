#include "reader_links.h"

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
    none,    nothing,     ignore_letter, keep_mode_bits, kept_mode_bits, mode_zero};
const READER_DEVICE_LINKS device_defaults = {note_menu_request, not_taken, nothing, ignore_int,
                                             ignore_int, nothing,  nothing, ignore_word,
                                             nothing,   nothing,   ignore_int};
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
