// Building the settings at start-up: the tables, the three settings files, the language, the
// schemes and prompts, the synthesiser entries and voices, the maps and the dialogs' copy;
// right-to-left languages and the map loaders' report.
#include <new>

#include "hotkey_file_links.h"
#include "applications.h"
#include "atlas_lists.h"
#include "detection_lock.h"
#include "language_prompts.h"
#include "language_table.h"
#include "map_files.h"
#include "output_atlas.h"
#include "output_atlas_files.h"
#include "qvl_pro_s.h"
#include "prompt_formats.h"
#include "reader_windows.h"
#include "rop_classes.h"
#include "settings_change_links.h"
#include "settings_files.h"
#include "settings_lifecycle.h"
#include "settings_menu.h"
#include "external_settings_links.h"
#include "situation.h"
#include "synth_voices.h"
#include "verbosity_files.h"

// The reader core's start fills the start-up language and the language folder (read from the
// product key) before load_settings.
SETTINGS_START settings_start = {FALLBACK_LANGUAGE_NUMBER, nullptr};

namespace {

constexpr UINT FILE_PROBLEM_STYLE = 0x10030;  // exclamation icon, foreground
constexpr UINT RTL_READING_STYLE = 0x100000;
constexpr int FILE_ERROR_CODES = 3;
// Used when the prompt cannot serve as the format: the file name, then the folder.
constexpr const WCHAR* FILE_ERROR_FALLBACK = u"%s %s";

// The default synthesiser user record, its languages patched at start-up.
SYNTH_UCP_RECORD synth_user_defaults = sayro::synth_ucp_defaults;

// The settings' life answers the change marks and the map selection only while settings are
// loaded (from load_settings until settings_shutdown); otherwise as the tables' defaults do.
bool settings_loaded() { return reader_settings != nullptr; }

void mark_loaded_settings_changed() {
  if (settings_loaded()) raise_settings_save_flags();
}
void mark_loaded_map_changed() {
  if (settings_loaded()) stamp_current_map_changed();
}
void apply_loaded_settings_and_refresh_menu(int) {
  if (!settings_loaded()) return;
  apply_settings();
  refresh_reader_menu();
}

const WCHAR* unknown_window_name() { return nullptr; }
void apply_loaded_settings() {
  if (settings_loaded()) apply_settings();
}
// The magnifier is reached through the settings menu's calls, which the program sets.
int request_magnifier_update(DWORD bits) {
  return settings_loaded() ? settings_menu_calls.request_magnifier_update(bits) : 0;
}
int update_magnifier(DWORD bits) {
  return settings_loaded() ? settings_menu_calls.magnifier_update(bits) : 0;
}

bool has_unicode_prompts(DWORD language) {
  return settings_start.language_folder != nullptr &&
         qvlpro_IsUnicode(static_cast<int>(language), settings_start.language_folder, 0) != 0;
}

// The language can be shown: it fits the code page or has prompts in Unicode.
bool language_can_be_shown(DWORD language) {
  return language_fits_code_page(language) || has_unicode_prompts(language);
}

void record_reader_thread() {
  ReaderThreadHandle = GetCurrentThread();
  ReaderThreadId = GetCurrentThreadId();
}

void setup_tables() {
  build_rop_class_table();
  record_reader_thread();
  build_default_verbosity();
  setup_settings_tables();
  setup_verbosity_fields();
}

}  // namespace

ReaderSettings* new_settings_object() {
  ReaderSettings* settings = new (std::nothrow) ReaderSettings;
  if (settings == nullptr) return nullptr;
  settings->global.system_language = settings_start.language;
  settings->default_synth_user = new (std::nothrow) SynthUserSettings(nullptr, nullptr);
  settings->default_synth_system = new (std::nothrow) SynthSystemSettings(nullptr, nullptr);
  if (settings->default_synth_user != nullptr)
    settings->default_synth_user->record = synth_user_defaults;
  settings->current_synth_user = settings->default_synth_user;
  settings->current_synth_system = settings->default_synth_system;
  return settings;
}

namespace {
bool system_file_read = false;
bool user_file_reset = false;

// A user settings file that is there but holds no settings that can be read whole (cut, not
// a settings file, empty): the user's settings are lost, the defaults stand in.
bool user_settings_lost(int result) {
  return result == UCP_BROKEN || result == UCP_BAD_MAGIC || result == UCP_NO_MAIN_SECTION;
}
}  // namespace

int read_settings_files() {
  system_file_read = false;
  user_file_reset = false;
  const struct {
    const WCHAR* name;
    const WCHAR* folder;
    WORD section;
  } files[] = {{u"controls.ucp", settings_folders.settings, SECTION_UCP},
               {u"system.ucp", settings_folders.defaults, SECTION_SYSTEM_UCP},
               {u"menu.ucp", settings_folders.defaults, SECTION_MENU_UCP}};
  for (int index = 0; index < 3; ++index) {
    if (files[index].folder == nullptr) continue;
    int result = read_ucp_file(files[index].name, files[index].folder, files[index].section);
    if (files[index].section == SECTION_UCP && user_settings_lost(result)) {
      // What was read before the break goes too: the reader starts on the defaults, and the
      // next save writes the file anew from them.
      if (result == UCP_BROKEN) {
        delete reader_settings;
        reader_settings = new_settings_object();
        if (reader_settings == nullptr) return index + 1;
      }
      user_file_reset = true;
      continue;
    }
    if (result == UCP_BROKEN) return index + 1;
    if (files[index].section == SECTION_SYSTEM_UCP) system_file_read = result == UCP_READ;
  }
  return 0;
}

bool system_settings_read() { return system_file_read; }

bool user_settings_reset() { return user_file_reset; }

namespace {

void adapt_language(ReaderSettings* settings) {
  GlobalSettings& global = settings->global;
  DWORD start = settings_start.language;
  if (global.system_language == 0 || start != global.adapted_language) {
    global.system_language = start;
    global.adapted_language = start;
    for (List2* item = settings->synth_users_head; item != nullptr; item = item->next) {
      SYNTH_UCP_RECORD& record = static_cast<SynthUserSettings*>(item)->record;
      record.prompt_language = synth_user_defaults.prompt_language;
      record.screen_language = synth_user_defaults.screen_language;
    }
  }
  global.system_language = start;
  if (!language_can_be_shown(start)) {
    global.system_language = FALLBACK_LANGUAGE_NUMBER;
    settings_start.language = FALLBACK_LANGUAGE_NUMBER;
  }
}

bool load_language_prompts(ReaderSettings* settings) {
  const WCHAR* folder = settings_start.language_folder;
  if (folder == nullptr) return false;
  if (load_prompts_for_language(settings->global.system_language, folder) > 0) return true;
  settings->global.system_language = settings->global.adapted_language;
  return load_prompts_for_language(settings->global.system_language, folder) > 0;
}

void prepare_voices(ReaderSettings* settings) {
  settings->current_synth_user = settings->default_synth_user;
  settings->current_synth_system = settings->default_synth_system;
  rebuild_voices(settings, true);
  choose_voices(settings, nullptr);
  reload_hotkeys();
}

void load_maps(ReaderSettings* settings) {
  load_output_atlas_list(report_file_load_problem);
  // The reader's mode: its detection maps are the ".dtp" and ".gdp" files.
  load_detect_atlas_list(report_file_load_problem, 1);
  settings->current_map = get_output_atlas(nullptr, nullptr);
  settings->current_detect_map = get_detect_atlas(nullptr);
  if (settings->current_map != nullptr)
    settings->current_map->current = find_output_map(settings->current_map, nullptr, nullptr, 0);
}

bool make_dialog_settings() {
  dialog_settings = new (std::nothrow) ReaderSettings;
  if (dialog_settings == nullptr) return false;
  refresh_applications();
  dialog_settings->current_synth_user = new (std::nothrow)
      SynthUserSettings(&dialog_settings->synth_users_head, &dialog_settings->synth_users_tail);
  return true;
}

}  // namespace

int load_settings() {
  setup_tables();
  DWORD start = settings_start.language;
  synth_user_defaults.prompt_language = base_language(start);
  synth_user_defaults.screen_language = base_language(start);
  reader_settings = new_settings_object();
  if (reader_settings == nullptr) return 1;  // nothing can be read without the object
  int broken = read_settings_files();
  if (broken != 0) return broken;
  process_init();
  adapt_language(reader_settings);
  check_rtl_language();
  load_verbosity_schemes();
  if (!load_language_prompts(reader_settings)) return 0;
  prepare_voices(reader_settings);
  load_maps(reader_settings);
  make_dialog_settings();
  mark_settings_changed();
  return 0;
}

void fill_settings_lifecycle_links(SETTINGS_CHANGE_LINKS* links) {
  links->mark_settings_changed = mark_loaded_settings_changed;
  links->mark_current_map_changed = mark_loaded_map_changed;
  links->apply_settings_and_refresh_menu = apply_loaded_settings_and_refresh_menu;
}

// FIXME: the reader core's window names, once they exist; the map selection applies the
// settings already.
void fill_settings_lifecycle_links(MAP_SELECTION_LINKS* links) {
  links->current_window_class = unknown_window_name;
  links->current_window_title = unknown_window_name;
  links->remembered_window_class = unknown_window_name;
  links->remembered_window_title = unknown_window_name;
  links->apply_settings = apply_loaded_settings;
  links->request_magnifier_update = request_magnifier_update;
  links->magnifier_update = update_magnifier;
}

int check_rtl_language() {
  DWORD language = settings_start.language;
  if (reader_settings != nullptr) {
    language = reader_settings->global.system_language;
  } else if (!language_can_be_shown(language)) {
    is_rtl = 0;
    return 0;
  }
  DWORD base = language % 10000;
  is_rtl = base == RTL_LANGUAGE_ARABIC || base == RTL_LANGUAGE_HEBREW ? 1 : 0;
  return is_rtl;
}

void report_file_load_problem(const WCHAR* file, const WCHAR* folder, int code) {
  end_running_action_wait();
  int prompt = code >= 0 && code < FILE_ERROR_CODES ? PROMPT_FILE_ERROR + code : PROMPT_FILE_ERROR;
  const WCHAR* format = qvlpro_GetPromptW(prompt);
  if (!prompt_format_fits(format, "ss")) format = FILE_ERROR_FALLBACK;
  WCHAR text[1024];
  _snwprintf(text, 1023, format, file != nullptr ? file : u"", folder != nullptr ? folder : u"");
  text[1023] = 0;
  UINT style = FILE_PROBLEM_STYLE | (is_rtl ? RTL_READING_STYLE : 0);
  MessageBoxW(nullptr, text, qvlpro_GetPromptW(PROMPT_FILE_LOAD_PROBLEM), style);
}
