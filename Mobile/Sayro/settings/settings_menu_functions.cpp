// The function items of the spoken settings menu, the command it leaves pending for the reader
// window, and the sound attenuation level in the registry.
#include <new>

#include "heap_strings.h"
#include "library_startup.h"
#include "option_links.h"
#include "output_atlas.h"
#include "output_atlas_files.h"
#include "reader_contract.h"
#include "reader_windows.h"
#include "reader_links.h"
#include "reader_state.h"
#include "settings_change_links.h"
#include "settings_files.h"
#include "settings_import.h"
#include "settings_lifecycle.h"
#include "settings_menu_internal.h"
#include "speech_server_link.h"
#include "options.h"
#include "synth_params.h"
#include "synth_voices.h"

namespace {

constexpr int ABOUT_CHARACTERS = 1024;
constexpr UINT ABOUT_STYLE = MB_OK | MB_ICONINFORMATION;
constexpr UINT RESTORE_STYLE = MB_YESNO | MB_ICONQUESTION;
constexpr UINT QUIT_STYLE = MB_YESNO | MB_ICONEXCLAMATION;
constexpr DWORD MAGNIFIER_FULL_REFRESH = 7;
constexpr int ELEMENTS_LIST_CLOSE = 0;
constexpr const WCHAR* ATTENUATION_KEY = u"ControlPanel\\SoundCategories\\Attenuation";
constexpr const WCHAR* ATTENUATION_VALUE = u"0";
constexpr DWORD ATTENUATION_UNREADABLE = 1;
constexpr UINT RESTORED_STYLE = MB_OK | MB_ICONINFORMATION;
constexpr int PROMPT_RESTORED_TEXT = 3833;  // IDC_RESTORE_DEFAULTS_DESC

int ask(int text, int title, UINT style) {
  return reader_message_box(menu_dialog().window(), menu_prompt(text), menu_prompt(title),
                            menu_box_style(style));
}

void show_about() {
  WCHAR text[ABOUT_CHARACTERS] = {};
  about_text(text, ABOUT_CHARACTERS);
  reader_message_box(menu_dialog().window(), text, menu_prompt(PROMPT_ABOUT_TITLE),
                     menu_box_style(ABOUT_STYLE));
}

// The map as shipped: read again from the defaults folder, else a new default map in place of
// it, its files gone.
void restore_map(Output_Atlas* map) {
  Output_Atlas* shipped = nullptr;
  if (map->file_name[0] != 0 && settings_folders.defaults != nullptr)
    shipped = read_map_file(settings_folders.defaults, map->file_name, MAP_KIND_OUTPUT, 1, nullptr);
  if (shipped == nullptr) {
    delete_map_files(map);
    shipped = create_default_output_atlas();
  }
  if (shipped == nullptr) return;
  map->Overwrite(shipped);
  delete shipped;
}

// The volume and the speed the open synthesiser gives its first voice, as a new phone starts
// with them; false without a synthesiser that answers.
bool synth_voice_defaults(LONG* volume, LONG* speed) {
  DWORD count = param_count();
  int volume_index = param_index(PARAM_VOLUME);
  int speed_index = param_index(PARAM_SPEED);
  if (speech_link.handle == 0 || speech_link.current_unit <= 0 || count == 0 || volume_index < 0 ||
      speed_index < 0 || static_cast<DWORD>(volume_index) >= count || static_cast<DWORD>(speed_index) >= count)
    return false;
  LONG* values = new (std::nothrow) LONG[count]();
  if (values == nullptr) return false;
  bool answered =
      synth_param_calls.get_voice(static_cast<DWORD>(speech_link.current_unit), 0, values) == 0;
  *volume = values[volume_index];
  *speed = values[speed_index];
  delete[] values;
  return answered;
}

LONG option_now(DWORD option_id) {
  LONG value = -1;
  return get_option(option_id, &value, 0, 0, 0) ? value : -1;
}

// What the restore leaves: a box the reader reads whole, closed by its OK.
void tell_restored() {
  reader_message_box(menu_dialog().window(), menu_prompt(PROMPT_RESTORED_TEXT),
                     menu_prompt(PROMPT_RESTORE_DEFAULTS_TITLE), menu_box_style(RESTORED_STYLE));
}

// The current map's reading settings as shipped, and the synthesiser's own volume and speed.
void restore_defaults() {
  Output_Atlas* map = reader_settings != nullptr ? reader_settings->current_map : nullptr;
  LONG volume = 0, speed = 0;
  bool voice_known = synth_voice_defaults(&volume, &speed);
  bool voice_changed = voice_known && (option_now(OPTION_VOLUME) != volume || option_now(OPTION_SPEED) != speed);
  bool map_changed = map != nullptr && map_has_user_changes(map);
  if (!map_changed && !voice_changed) {
    tell_restored();  // nothing differs from the defaults
    return;
  }
  if (ask(PROMPT_RESTORE_DEFAULTS_TEXT, PROMPT_RESTORE_DEFAULTS_TITLE, RESTORE_STYLE) != IDYES) return;
  if (map_changed) restore_map(map);
  if (voice_changed) {
    set_shared_param(param_index(PARAM_VOLUME), volume);
    set_shared_param(param_index(PARAM_SPEED), speed);
  }
  rebuild_voices(reader_settings, true);
  apply_settings_and_refresh_menu(0);
  apply_settings();
  settings_menu_calls.magnifier_update(MAGNIFIER_FULL_REFRESH);
  tell_restored();
}

void ask_to_quit() {
  reader_device_links.close_elements_list(ELEMENTS_LIST_CLOSE);
  if (ask(PROMPT_QUIT_TEXT, PROMPT_QUIT_TITLE, QUIT_STYLE) == IDYES) close_reader_menu(MENU_QUIT, 0);
}

// FIXME: also set the reader's quitting flag once the reader core keeps one.
void end_reader() {
  interceptor_fail = 0;
  settings_menu_calls.save_settings_at_exit();
  settings_menu_calls.stop_speech();
  PostMessageW(reader_windows.main_window, WM_QUIT, 0, 0);
}

}  // namespace

void run_simplegui_function(DWORD function) {
  switch (function) {
    case MENU_SYNTH_CONFIG:
      if (speech_link.current_unit > 0 && speech_link.handle != 0) close_reader_menu(function, 0);
      return;
    case MENU_SERVER_CONFIG:
    case MENU_MAP_INFO: close_reader_menu(function, 0); return;
    case MENU_ABOUT: show_about(); return;
    case MENU_RESTORE_DEFAULTS: restore_defaults(); return;
    case MENU_QUIT: ask_to_quit(); return;
    default: return;
  }
}

void run_pending_menu_command(WPARAM which) {
  if (which == 1) {
    if (menu_dialog().window() != nullptr) menu_dialog().bring_to_front();
    return;
  }
  if (which != 0) return;
  DWORD command = take_pending_menu_command();
  // A tool's window takes the place of the menu: the window the menu uncovered, seen before the
  // tool has drawn itself, is not said.
  if (command == MENU_SYNTH_CONFIG || command == MENU_SERVER_CONFIG || command == MENU_MAP_INFO) await_new_window();
  switch (command) {
    case MENU_SYNTH_CONFIG:
      settings_menu_calls.zym_control(ZYM_CONTROL_CONFIGURE_SYNTH, static_cast<DWORD>(speech_link.current_unit));
      return;
    case MENU_SERVER_CONFIG: settings_menu_calls.zym_control(ZYM_CONTROL_SERVER_DIALOG, 0); return;
    case MENU_MAP_INFO: reader_device_links.show_information_dialog(); return;
    case MENU_QUIT: end_reader(); return;
    default: return;
  }
}

void fill_settings_menu_links(READER_SETTINGS_LINKS* links) { links->run_pending_menu_command = run_pending_menu_command; }
void fill_settings_menu_links(OPTION_LINKS* option_entries) { option_entries->refresh_reader_menu = refresh_reader_menu; }

DWORD attenuation_level() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, ATTENUATION_KEY, 0, 0, &key) != ERROR_SUCCESS) return ATTENUATION_UNREADABLE;
  DWORD value = 0;
  DWORD type = 0;
  DWORD size = sizeof value;
  LONG result = RegQueryValueExW(key, ATTENUATION_VALUE, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value ? value : ATTENUATION_UNREADABLE;
}

void set_attenuation_level(DWORD level) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, ATTENUATION_KEY, 0, nullptr, 0, 0, nullptr, &key, &disposition) !=
      ERROR_SUCCESS)
    return;
  RegSetValueExW(key, ATTENUATION_VALUE, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&level), sizeof level);
  RegCloseKey(key);
}
