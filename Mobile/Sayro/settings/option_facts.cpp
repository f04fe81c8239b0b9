// What options read of the current focus, of the attribute words of the current record and of
// the phone's status.
#include <stddef.h>

#include "option_links.h"
#include "options.h"
#include "reader_settings.h"
#include "settings_schema.h"
#include "system_info.h"

namespace {

enum TEXT_KIND : DWORD {
  TEXT_KIND_TEXT = 0,
  TEXT_KIND_LABEL = 1,
  TEXT_KIND_MENU = 2,
  TEXT_KIND_DOCUMENT = 3,
  TEXT_KIND_VIRTUAL_FOCUS = 4,
};
constexpr DWORD ATTRIBUTE_PARTS = 5;
constexpr DWORD LAST_ATTRIBUTE_BIT = 19;
constexpr DWORD NOT_DECIDED = 0xFFFFFFFF;

// The text kind an area type of the focus chain decides; NOT_DECIDED for the others.
DWORD text_kind_of_area_type(int type) {
  switch (type) {
    case 6: case 19: case 29:
      return TEXT_KIND_MENU;
    case 27: case 31: case 32: case 33: case 34: case 35: case 44: case 45:
      return TEXT_KIND_LABEL;
    case 41: case 42:
      return TEXT_KIND_TEXT;
    default:
      return NOT_DECIDED;
  }
}

// The low half of each part's attribute word; the high half follows it.
WORD OutputSettings::* const part_words[ATTRIBUTE_PARTS] = {
    &OutputSettings::text_attrs_low_word, &OutputSettings::label_attrs_low_word,
    &OutputSettings::menu_attrs_low_word, &OutputSettings::docread_attrs_low_word,
    &OutputSettings::vf_attrs_low_word};
static_assert(offsetof(OutputSettings, text_attrs_high_word) ==
              offsetof(OutputSettings, text_attrs_low_word) + 2);
static_assert(offsetof(OutputSettings, label_attrs_high_word) ==
              offsetof(OutputSettings, label_attrs_low_word) + 2);
static_assert(offsetof(OutputSettings, menu_attrs_high_word) ==
              offsetof(OutputSettings, menu_attrs_low_word) + 2);
static_assert(offsetof(OutputSettings, docread_attrs_high_word) ==
              offsetof(OutputSettings, docread_attrs_low_word) + 2);
static_assert(offsetof(OutputSettings, vf_attrs_high_word) ==
              offsetof(OutputSettings, vf_attrs_low_word) + 2);

LONG on_or_off(LONG known) { return known == -1 ? -1 : (known != 0 ? 1 : 0); }

LONG megabytes(DWORD bytes) { return static_cast<LONG>(bytes >> 20); }

}  // namespace

DWORD focus_text_kind() {
  const CURRENT_FOCUS_VIEW* focus = option_links().current_focus();
  if (focus == nullptr) return TEXT_KIND_LABEL;
  if (focus->state_flags & FOCUS_DOCUMENT) return TEXT_KIND_DOCUMENT;
  if (focus->kind == 1) return TEXT_KIND_VIRTUAL_FOCUS;
  if (focus->text_focus) return TEXT_KIND_TEXT;
  for (DWORD i = 0; focus->area_types != nullptr && i < focus->area_count; ++i) {
    DWORD kind = text_kind_of_area_type(focus->area_types[i]);
    if (kind != NOT_DECIDED) return kind;
  }
  return TEXT_KIND_LABEL;
}

DWORD read_attribute_word(const WORD* word) {
  return static_cast<DWORD>(word[1]) << 16 | word[0];
}

void write_attribute_word(WORD* word, DWORD value) {
  word[0] = static_cast<WORD>(value);
  word[1] = static_cast<WORD>(value >> 16);
}

ATTRIBUTE_WORD attribute_word(DWORD part, DWORD bit) {
  if (part == 0) part = focus_text_kind() + 1;
  OutputSettings* record = current_output_settings(reader_settings);
  if (part < 1 || part > ATTRIBUTE_PARTS || bit < 1 || bit > LAST_ATTRIBUTE_BIT ||
      record == nullptr)
    return {0, nullptr, nullptr};
  WORD OutputSettings::*field = part_words[part - 1];
  OutputSettings* twin = dialog_twin_output_settings();
  return {1u << bit, &(record->*field), twin != nullptr ? &(twin->*field) : nullptr};
}

bool system_status_value(DWORD option_id, LONG* first, LONG* second) {
  *first = *second = -1;
  // The snapshot is refreshed once per reader run, by the reader's start before any reading.
  const QVL_SYSTEMINFO& info = qvl_systeminfo;
  switch (option_id) {
    case OPTION_NETWORK_CONNECTED:
      *first = on_or_off(info.network_connected);
      break;
    case OPTION_EXTERNAL_POWER:
      *first = on_or_off(info.ac_line);
      break;
    case OPTION_BATTERY_PERCENT:
      *first = info.main_battery_percent;
      break;
    case OPTION_BACKUP_BATTERY_PERCENT:
      *first = info.backup_battery_percent;
      break;
    case OPTION_VOLUME_PERCENT:
      *first = info.volume_left_percent;
      if (info.volume_right_percent != info.volume_left_percent)
        *second = info.volume_right_percent;
      break;
    case OPTION_STORAGE_AVAILABLE:
      *first = megabytes(info.free_storage);
      break;
    case OPTION_PROGRAM_MEMORY_AVAILABLE:
      *first = megabytes(info.available_physical_memory);
      break;
    case OPTION_BATTERY_LIFETIME:
      if (info.battery_time_text[0] != 0) {
        *first = info.battery_hours;
        *second = info.battery_minutes;
      }
      break;
    default:
      break;
  }
  return *first != -1;
}
