// The running and stopping settings: applying them to the reader, the save policy and its
// flags, the final save, the stop with the notification icon, the dialogs' twins, the held
// application, state prompts and the about text.
#include <shellapi.h>
#include <string.h>

#include "applications.h"
#include "area_types.h"
#include "atlas_files.h"
#include "char_tables.h"
#include "detection_lock.h"
#include "levels.h"
#include "map_base.h"
#include "output_atlas.h"
#include "output_atlas_files.h"
#include "qvl_pro_s.h"
#include "settings_change_links.h"
#include "settings_files.h"
#include "settings_lifecycle.h"
#include "speech_server_link.h"
#include "verbosity_files.h"

extern HWND settings_notification_window;

namespace {

constexpr DWORD LABEL_ATTRS_FROM_TEXT = 0x80FDE;
constexpr int LEVEL_ROW_CLASSES = 14;
constexpr DWORD LAST_STYLE_KIND = 8;
constexpr const WCHAR* PRODUCT_NAME = u"Sayro";
constexpr const WCHAR* VERSION_TEXT = u"1.0";
constexpr const WCHAR* POWERED_BY = u"Powered by Quorvel.";

Applic* held_applic = nullptr;

DWORD attrs_of(WORD low, WORD high) { return static_cast<DWORD>(high) << 16 | low; }

// The text settings copied over the other reading kinds, at every apply.
void copy_text_settings(OutputSettings& set) {
  memcpy(&set.docread_attrs_low_word, &set.text_attrs_low_word, 8);
  memcpy(&set.vf_attrs_low_word, &set.text_attrs_low_word, 8);
  set.vf_blanklines = 0;
  set.label_punc = set.text_punc;
  memcpy(&set.label_numbers, &set.text_numbers, 2);
  DWORD label = attrs_of(set.label_attrs_low_word, set.label_attrs_high_word);
  DWORD text = attrs_of(set.text_attrs_low_word, set.text_attrs_high_word);
  label = (label & ~LABEL_ATTRS_FROM_TEXT) | (text & LABEL_ATTRS_FROM_TEXT);
  set.label_attrs_low_word = static_cast<WORD>(label);
  set.label_attrs_high_word = static_cast<WORD>(label >> 16);
  memcpy(&set.menu_attrs_low_word, &set.label_attrs_low_word, 8);
}

// The settings of one style kind: announcement bits, number mode and reading level.
struct STYLE_SETTING {
  DWORD kind;
  DWORD attrs;
  BYTE numbers;
  BYTE punc;
};

const DWORD* level_row_values(DWORD row) {
  LevelTable* table = reader_level_table;
  if (row < table->row_count && table->rows[row] != nullptr &&
      table->rows[row]->count >= static_cast<DWORD>(LEVEL_ROW_CLASSES))
    return table->rows[row]->kinds;
  return built_in_row(row);
}

void set_style_kind(const STYLE_SETTING& setting) {
  if (setting.kind > LAST_STYLE_KIND) return;
  if (reader_level_table != nullptr) {
    LevelRow& row = reader_level_table->style_rows[setting.kind];
    const DWORD* values = level_row_values(level_row_for_setting(setting.punc));
    if (values != nullptr) row.copy_from(values, LEVEL_ROW_CLASSES);
    row.set_mode(setting.numbers);
  }
  if (reader_style_table != nullptr) reader_style_table->set_announce(setting.kind, setting.attrs);
}

void set_style_kinds(const OutputSettings& set) {
  DWORD label = attrs_of(set.label_attrs_low_word, set.label_attrs_high_word);
  const STYLE_SETTING settings[] = {
      {STYLE_HYPERTEXT, label, set.label_numbers, set.label_punc},
      {STYLE_LABEL, label, set.label_numbers, set.label_punc},
      {STYLE_CONTROLS, label, set.label_numbers, set.label_punc},
      {STYLE_TEXT, attrs_of(set.text_attrs_low_word, set.text_attrs_high_word),
       static_cast<BYTE>(set.text_numbers), set.text_punc},
      {STYLE_MENU, attrs_of(set.menu_attrs_low_word, set.menu_attrs_high_word),
       static_cast<BYTE>(set.menu_numbers), set.menu_punc},
      {STYLE_NAVIGATION, attrs_of(set.vf_attrs_low_word, set.vf_attrs_high_word),
       static_cast<BYTE>(set.vf_numbers), set.vf_punc},
      {STYLE_CONT, attrs_of(set.docread_attrs_low_word, set.docread_attrs_high_word),
       static_cast<BYTE>(set.docread_numbers), set.docread_punc},
  };
  for (const STYLE_SETTING& setting : settings) set_style_kind(setting);
}

OutputSettings* settings_in_force() {
  Output_Atlas* map = reader_settings->current_map;
  return map != nullptr && map->current != nullptr ? &map->current->set : nullptr;
}

void free_settings_object(ReaderSettings** settings) {
  delete *settings;
  *settings = nullptr;
}

}  // namespace

// ---- Marks ----

void raise_settings_save_flags() {
  controls_changed = 1;
  save_requested = 1;
}

void stamp_current_map_changed() {
  if (reader_settings != nullptr && reader_settings->current_map != nullptr)
    reader_settings->current_map->set_changed();
}

// ---- Applying and saving ----

void apply_settings() {
  if (reader_settings == nullptr) return;
  if (reader_char_tables != nullptr)
    reader_char_tables->set_describe_all(reader_settings->global.verbose_alphabet != 0);
  OutputSettings* set = settings_in_force();
  if (set != nullptr) {
    speech_link.speech_on = set->voice_on != 0;
    copy_text_settings(*set);
    set_style_kinds(*set);
  }
  save_settings();
}

void save_settings() {
  if (!save_requested) return;
  if (!saving_closed && reader_settings != nullptr) {
    save_changed_output_atlases();
    write_controls_ucp(reader_settings);
    save_verbosity_schemes();
  }
  save_requested = 0;
}

void save_settings_now() {
  save_requested = 1;
  save_settings();
}

void fill_settings_saving_links(SynthOpenLinks* links) { links->save_settings_now = save_settings_now; }

void save_settings_at_exit() {
  reader_ready = 0;
  if (saving_closed) return;
  stop_speech();
  controls_changed = 1;
  save_requested = 1;
  save_settings();
  save_changed_detect_atlases_now();
  if (settings_folders.maintenance && reader_settings != nullptr) save_system_ucp(reader_settings);
  saving_closed = 1;
}

// ---- Stop ----

int remove_tray_icon(NOTIFYICONDATA* record) {
  for (int attempt = 0; attempt < TRAY_ICON_TRIES; ++attempt) {
    SetLastError(0);
    if (Shell_NotifyIconW(NIM_DELETE, record) && GetLastError() == 0) return 1;
    Sleep(10);
  }
  return 0;
}

void settings_shutdown() {
  NOTIFYICONDATA record = {};
  record.cbSize = sizeof record;
  record.hWnd = settings_notification_window;
  record.uID = SETTINGS_TRAY_ICON_ID;
  remove_tray_icon(&record);
  if (synth_open_links.reset_synth_tables != nullptr) synth_open_links.reset_synth_tables();
  save_settings();
  if (dialog_settings != nullptr) {
    free_dialog_maps();
    delete dialog_settings->current_synth_user;
    dialog_settings->current_synth_user = nullptr;
    free_settings_object(&dialog_settings);
  }
  close_applic(&held_applic);
  free_settings_object(&reader_settings);
  settings_notification_window = nullptr;
}

// ---- Dialog twins ----

int dialog_map_is_current() {
  if (dialog_settings == nullptr || reader_settings == nullptr) return 0;
  Output_Atlas* copy = dialog_settings->current_map;
  return copy != nullptr && reader_settings->current_map != nullptr &&
                 copy->linked_map == reader_settings->current_map
             ? 1
             : 0;
}

int dialog_record_is_current() {
  if (dialog_settings == nullptr || reader_settings == nullptr) return 0;
  Output_Atlas* copy = dialog_settings->current_map;
  Output_Atlas* map = reader_settings->current_map;
  if (copy == nullptr || map == nullptr || copy->current == nullptr || map->current == nullptr)
    return 0;
  return copy->current->twin == map->current ? 1 : 0;
}

void free_dialog_maps() {
  if (dialog_settings == nullptr) return;
  delete dialog_settings->current_map;
  dialog_settings->current_map = nullptr;
  // FIXME: clear the four references that the settings dialogs keep into the dialog copy of
  // the map once those dialogs exist.
  delete dialog_settings->current_detect_map;
  dialog_settings->current_detect_map = nullptr;
}

// ---- Other services ----

void hold_settings_applic(Applic* application) {
  Applic* opened = open_applic(application != nullptr ? application : current_applic());
  close_applic(&held_applic);
  held_applic = opened;
}

Applic* held_settings_applic() { return held_applic; }

DWORD state_prompt(DWORD state_kind, DWORD value) {
  if (value == 0 || state_kind >= static_cast<DWORD>(AREA_STATES)) return PROMPT_SILENCE;
  DWORD base = state_info[state_kind].prompts[0];
  if (value == 255) return base + 1;
  DWORD prompt = base + value + 1;
  const WCHAR* text = qvlpro_GetPromptW(static_cast<int>(prompt));
  return text != nullptr && text[0] != 0 ? prompt : PROMPT_SILENCE;
}

int about_text(WCHAR* buffer, int size) {
  if (buffer == nullptr || size < 1) return 0;
  const WCHAR* lines[] = {PRODUCT_NAME,
                          nullptr,  // the version line
                          u"",
                          POWERED_BY,
                          u"",
                          qvlpro_GetPromptW(PROMPT_COPYRIGHT),
                          qvlpro_GetPromptW(PROMPT_ABOUT_EXTRA)};
  WCHAR version[128];
  _snwprintf(version, 127, u"%s %s", qvlpro_GetPromptW(PROMPT_VERSION), VERSION_TEXT);
  version[127] = 0;
  lines[1] = version;
  buffer[0] = 0;
  int count = 0;
  for (size_t index = 0; index < sizeof lines / sizeof lines[0]; ++index) {
    const WCHAR* line = lines[index] != nullptr ? lines[index] : u"";
    const WCHAR* parts[] = {index > 0 ? u"\r\n" : u"", line};
    for (const WCHAR* part : parts)
      for (; *part != 0 && count < size - 1; ++part) buffer[count++] = *part;
  }
  buffer[count] = 0;
  return count;
}
