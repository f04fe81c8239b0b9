// Loading the hot keys of a layout, set and language into the command table: which files
// apply, the conversion of the older single file, the files themselves and then the layout's
// default keys, where a default takes its key back from rows that claimed it.
#include <string.h>

#include "atlas_files.h"
#include "command_table.h"
#include "qvl_pro_s.h"
#include "hotkey_files.h"
#include "reader_settings.h"
#include "hotkey_file_links.h"
#include "keyboard_modes.h"
#include "reader_links.h"
#include "settings_lifecycle.h"

namespace {

constexpr DWORD ALL_MODES_MASK = 0x3FFFFF;
constexpr DWORD LAST_KEYLESS_COMMAND_ID = 202;
constexpr int OLDEST_SET_LIMIT = 10;

struct FilesThatApply {
  WCHAR hotkeys[MAX_PATH];
  WCHAR keyboard[MAX_PATH];
  int variant;
  bool any() const { return hotkeys[0] != 0 || keyboard[0] != 0 || variant >= 0; }
  bool files() const { return hotkeys[0] != 0 || keyboard[0] != 0; }
};

bool is_file(const WCHAR* path) {
  DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The user's file where it exists, else the defaults folder's, else none.
void choose(WCHAR* chosen, const WCHAR* user, bool has_user, const WCHAR* defaults,
            bool has_defaults) {
  chosen[0] = 0;
  const WCHAR* from = has_user ? user : (has_defaults ? defaults : nullptr);
  if (from != nullptr) wcscpy(chosen, from);
}

void look_up_files(const KEYBOARD_LAYOUT* layout, int set, int language, FilesThatApply* found) {
  WCHAR default_hotkeys[MAX_PATH], default_keyboard[MAX_PATH];
  WCHAR user_hotkeys[MAX_PATH], user_keyboard[MAX_PATH];
  hotkey_file_name(default_hotkeys, MAX_PATH, 1, layout, set, language, default_keyboard);
  hotkey_file_name(user_hotkeys, MAX_PATH, 0, layout, set, language, user_keyboard);
  bool defaults = defaultspath[0] != 0;
  bool user = settingspath[0] != 0;
  choose(found->hotkeys, user_hotkeys, user && is_file(user_hotkeys), default_hotkeys,
         defaults && is_file(default_hotkeys));
  choose(found->keyboard, user_keyboard, user && is_file(user_keyboard), default_keyboard,
         defaults && is_file(default_keyboard));
  found->variant = default_key_variant(layout, set);
}

DWORD hotkey_language(int language) {
  if (language != 0) return static_cast<DWORD>(language);
  return reader_settings != nullptr ? reader_settings->global.system_language : 0;
}

void store_layout(int index, int set) {
  if (reader_settings == nullptr) return;
  reader_settings->global.keyboard = static_cast<BYTE>(index);
  reader_settings->global.hotkey_set = static_cast<BYTE>(set);
}

// The layout and set an older file's set value stands for; false for none.
bool converted_layout(DWORD old_set, int* index, int* set) {
  static const struct {
    char letter;
    int set;
  } table[] = {{'A', 1}, {'B', 1}, {'A', 2}, {'A', 3}, {'B', 2}, {'A', 4}, {'C', 1}};
  if (old_set == OLD_HOTKEY_SET_NONE) return false;
  if (old_set < sizeof table / sizeof table[0]) {
    *index = table[old_set].letter - 'A';
    *set = table[old_set].set;
  } else {
    *index = 0;
    *set = old_set - 2 > OLDEST_SET_LIMIT ? OLDEST_SET_LIMIT : static_cast<int>(old_set - 2);
  }
  return true;
}

// The key press of a default key in a variant: a modifier of 256 or a scan code of 250 means
// that of variant 0 (nothing where variant 0 says so as well).
DWORD default_key_press(const DWORD* key, int variant, DWORD language) {
  DWORD modifiers = key[2 * variant];
  DWORD scan_code = key[2 * variant + 1];
  if (modifiers == 256) modifiers = key[0] == 256 ? 0 : key[0];
  if (scan_code == 250) scan_code = key[1] == 250 ? 0 : key[1];
  return make_key_press(remap_scan_code(scan_code, language), modifiers);
}

DWORD binding_modes(const HOTKEY_COMMAND& row, const DWORD* binding) {
  return row.mode_mask & ALL_MODES_MASK & ~excluded_modes_mask(binding[0]);
}

struct DefaultsPass {
  int variant;
  DWORD language;
  void give_row(HOTKEY_COMMAND* row, bool resolve, bool key_b) {
    give_key(row, default_key_press(row->default_key_a, variant, language), resolve);
    if (key_b) give_key(row, default_key_press(row->default_key_b, variant, language), resolve);
  }
  void give_key(HOTKEY_COMMAND* row, DWORD key_press, bool resolve) {
    if (key_press == 0) return;
    if (resolve) take_key_from_others(row, key_press);
    add_binding_to_row(row, 0, key_press);
  }
  // Rows whose modes overlap this row's give the key up; one left without keys gets its own
  // defaults (without resolving their conflicts).
  void take_key_from_others(const HOTKEY_COMMAND* taker, DWORD key_press) {
    DWORD modes = taker->mode_mask & ALL_MODES_MASK;
    for (int index = 0; index < hotkey_command_table.count; ++index) {
      HOTKEY_COMMAND* row = &hotkey_command_table.rows[index];
      if (row == taker) continue;
      bool lost = false;
      for (LONG binding = row->binding_count - 1; binding >= 0; --binding) {
        const DWORD* words = row->bindings + binding * BINDING_WORDS;
        if (words[2] != key_press || (words[1] & BINDING_BRAILLE_ONLY) != 0) continue;
        if ((binding_modes(*row, words) & modes) == 0) continue;
        remove_command_binding(row, binding);
        lost = true;
      }
      if (lost && row->binding_count == 0) give_row(row, false, row->command_id != 0);
    }
  }
};

void remove_keyboard_bindings() {
  for (int index = 0; index < hotkey_command_table.count; ++index) {
    HOTKEY_COMMAND* row = &hotkey_command_table.rows[index];
    for (LONG binding = row->binding_count - 1; binding >= 0; --binding)
      if ((row->bindings[binding * BINDING_WORDS + 1] & BINDING_BRAILLE_ONLY) == 0)
        remove_command_binding(row, binding);
  }
}

void mark_rows_for_defaults() {
  for (int index = 0; index < hotkey_command_table.count; ++index) {
    HOTKEY_COMMAND* row = &hotkey_command_table.rows[index];
    if (row->command_id == 0) continue;
    DWORD state = row->command_id > LAST_KEYLESS_COMMAND_ID ? ROW_GETS_DEFAULTS
                                                            : ROW_STAYS_WITHOUT_KEYS;
    row->state = (row->state & ~(ROW_GETS_DEFAULTS | ROW_STAYS_WITHOUT_KEYS)) | state;
  }
}

void give_default_keys(int variant, bool forced, DWORD language) {
  if (variant < 0) return;
  DefaultsPass pass = {variant, language};
  for (int index = 0; index < hotkey_command_table.count; ++index) {
    HOTKEY_COMMAND* row = &hotkey_command_table.rows[index];
    if (row->command_id == 0) {
      // The default row of mode 2: key A of variant 0.
      pass.give_key(row, default_key_press(row->default_key_a, 0, language), true);
      continue;
    }
    if (!forced && (row->state & ROW_GETS_DEFAULTS) == 0) continue;
    pass.give_row(row, true, true);
  }
}

// The older single file of the settings folder; true when it chose a layout and set.
bool convert_older_file(WCHAR* old_path, const KEYBOARD_LAYOUT** layout, int* set) {
  if (settingspath[0] == 0 || reader_settings == nullptr) return false;
  _snwprintf(old_path, MAX_PATH, u"%s\\syv%05d.hk0", settingspath,
             reader_settings->global.system_language);
  old_path[MAX_PATH - 1] = 0;
  DWORD old_set = OLD_HOTKEY_SET_NONE;
  if (!is_file(old_path) || !read_hotkey_file(old_path, 1, &old_set)) return false;
  int index = 0;
  if (!converted_layout(old_set, &index, set)) return false;
  store_layout(index, *set);
  *layout = keyboard_layout(index);
  return true;
}

}  // namespace

void load_hotkeys(int force, const KEYBOARD_LAYOUT* layout, int set, int language) {
  FilesThatApply found = {};
  look_up_files(layout, set, language, &found);
  WCHAR old_path[MAX_PATH] = {};
  bool converted = false;
  if (found.any()) {
    // Only the default keys: they are forced.
    if (!found.files()) force = 1;
  } else {
    if (reader_settings != nullptr && reader_settings->global.hotkey_set == 0)
      converted = convert_older_file(old_path, &layout, &set);
    if (!converted) {
      layout = keyboard_layout(0);
      set = 1;
      store_layout(0, 1);
    }
    look_up_files(layout, set, language, &found);
    if (!converted && !found.any()) return;
  }
  int variant = found.variant;
  if (force && variant < 0) return;
  remove_keyboard_bindings();
  DWORD key_language = hotkey_language(language);
  reset_key_names((layout->flags & LAYOUT_BUILTIN_NAMES) != 0);
  apply_key_name_remap(key_language);
  if (found.keyboard[0] != 0) read_hotkey_file(found.keyboard, 0, nullptr);
  hotkey_custom_modifier = layout->custom_modifier;
  if (!force) {
    mark_rows_for_defaults();
    if (found.hotkeys[0] != 0 && !read_hotkey_file(found.hotkeys, 0, nullptr) && variant >= 0)
      force = 1;
  }
  hotkeys_changed = 0;
  give_default_keys(variant, force != 0, key_language);
  hotkeys_loaded = 1;
  set_custom_modifier(hotkey_custom_modifier);
  if (!converted) return;
  DeleteFileW(old_path);
  if (custom_settingspath != 0 && reader_settings != nullptr)
    write_hotkey_file(layout, set, static_cast<int>(reader_settings->global.keyboard_lang));
}

void load_current_hotkeys(int force) {
  if (reader_settings == nullptr) return;
  const GlobalSettings& global = reader_settings->global;
  load_hotkeys(force, keyboard_layout(global.keyboard), current_hotkey_set(),
               static_cast<int>(global.keyboard_lang));
}

namespace {

const WCHAR* name_of_pressed_key(DWORD key_press) { return key_name(key_scan_code(key_press)); }
const WCHAR* combination_of(DWORD key_press) { return describe_key_combination(&key_press); }
// A command's spoken name is its row's prompt; rows with a prompt from NO_PROMPT on have none.
const WCHAR* spoken_name_of(const HOTKEY_COMMAND* row) {
  if (row == nullptr || row->prompt >= NO_PROMPT) return nullptr;
  return qvlpro_GetPromptW(static_cast<int>(row->prompt));
}
void release_combination_text() { describe_key_combination(nullptr); }

}  // namespace

void fill_hotkey_file_links(HOTKEY_FILE_LINKS* links) {
  links->load_current_hotkeys = load_current_hotkeys;
  links->refresh_hotkey_tables = refresh_hotkey_tables;
  links->is_hotkey_file_in_use = is_hotkey_file_in_use;
}

void fill_hotkey_file_links(READER_COMMAND_LINKS* commands) {
  commands->count_command_use = count_command_use;
  commands->key_name = name_of_pressed_key;
  commands->describe_key_combination = combination_of;
  commands->command_spoken_name = spoken_name_of;
  commands->release_description_texts = release_combination_text;
}

void connect_hotkey_command_table() { set_hotkey_command_table(command_table(), COMMAND_TABLE_ROWS); }

void release_hotkey_files() {
  save_key_statistics(settings_start.language_folder);
  describe_key_combination(nullptr);
  describe_command(nullptr, 0);
  release_key_texts();
}
