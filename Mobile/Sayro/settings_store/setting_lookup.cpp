// Reaching a setting by its field id, for the external settings interface: the id is looked
// for in seven records in turn, the first row of that id deciding.
#include <string.h>

#include "focus_links.h"
#include "links_tables.h"
#include "settings_schema.h"

namespace {

using namespace sayro;

GUID* no_map_identifier(ReaderSettings*) { return nullptr; }
OutputSettings* no_output_settings(ReaderSettings*) { return nullptr; }
OutputSettings* no_dialog_twin() { return nullptr; }

constexpr CURRENT_MAP_LINKS default_map_links = {no_map_identifier, no_output_settings,
                                                 no_dialog_twin};
CURRENT_MAP_LINKS map_links = default_map_links;

constexpr size_t ATTRIBUTE_BYTES = 22;  // meaning .. spare4
static_assert(offsetof(CHAR_ATTRIBUTES, font_name) - offsetof(CHAR_ATTRIBUTES, meaning) ==
              ATTRIBUTE_BYTES);
static_assert(offsetof(MCHAR, spare4) - offsetof(MCHAR, meaning) + 1 == ATTRIBUTE_BYTES);

// The one record that each lookup of the character group overwrites.
CHAR_ATTRIBUTES character_record;

void* copy_character_attributes(const MCHAR& character) {
  CHAR_ATTRIBUTES& record = character_record;
  record.unicode = character.code;
  record.unmodified_code = character.displayed_code;
  record.colour = character.colour;
  record.bcolour = character.bcolour;
  memcpy(record.meaning_flags, &character.meaning_flags, sizeof(record.meaning_flags));
  record.pointsize = character.pointsize;
  record.link = character.link;
  memcpy(&record.meaning, &character.meaning, ATTRIBUTE_BYTES);
  record.font_name = const_cast<WCHAR*>(character.font_name);
  return &record;
}

void* character_at_reading_position_record() {
  const MCHAR* character = character_at_reading_position();
  return character != nullptr ? copy_character_attributes(*character) : nullptr;
}

struct LOOKUP_GROUP {
  const ATLAS_LINE* lines;
  int rows;
  void* record;
};

// 1 found, 0 absent here, -1 the lookup fails at once.
int find_in_group(const LOOKUP_GROUP& group, WORD field_id, const ATLAS_LINE** row) {
  if (group.record == nullptr) return 0;
  for (int index = 0; index < group.rows; ++index) {
    if (group.lines[index].id != field_id) continue;
    int size = group.lines[index].type;
    if (size == field_string32 || size == 0) return -1;
    *row = &group.lines[index];
    return 1;
  }
  return 0;
}

void* synth_user_record(ReaderSettings* settings) {
  return settings->current_synth_user ? &settings->current_synth_user->record : nullptr;
}

void* braille_user_record(ReaderSettings* settings) {
  return settings->current_braille_user ? &settings->current_braille_user->record : nullptr;
}

}  // namespace

void set_current_map_links(const CURRENT_MAP_LINKS* links) {
  map_links = links != nullptr ? *links : default_map_links;
}

const CURRENT_MAP_LINKS& current_map_links() { return map_links; }

GUID* current_map_identifier(ReaderSettings* settings) {
  return settings != nullptr ? map_links.map_identifier(settings) : nullptr;
}

OutputSettings* current_output_settings(ReaderSettings* settings) {
  return settings != nullptr ? map_links.output_settings(settings) : nullptr;
}

OutputSettings* dialog_twin_output_settings() { return map_links.dialog_twin_output_settings(); }

int setting_lookup(void** address, int* group, int* size, int* limit1, int* limit2,
                   WORD field_id) {
  ReaderSettings* settings = reader_settings;
  if (settings == nullptr) return 0;
  const LOOKUP_GROUP early_groups[] = {
      {global_settings_lines, GLOBAL_SETTINGS_ROWS, &settings->global},
      {atlas_guid_lines, 1, current_map_identifier(settings)},
      {output_settings_lines, OUTPUT_SETTINGS_ROWS, current_output_settings(settings)},
      {synth_ucp_lines, 5, synth_user_record(settings)},
      {braille_ucp_lines, 2, braille_user_record(settings)},
      {current_device_lines, 2, &settings->CurrentSynth},
  };
  const ATLAS_LINE* row = nullptr;
  int found = 0;
  int index = 0;
  void* record = nullptr;
  for (; index < GROUP_CHARACTER && found == 0; ++index) {
    found = find_in_group(early_groups[index], field_id, &row);
    record = early_groups[index].record;
  }
  if (found == 0) {
    LOOKUP_GROUP characters = {char_attribute_lines, 30, character_at_reading_position_record()};
    found = find_in_group(characters, field_id, &row);
    record = characters.record;
    index = GROUP_CHARACTER + 1;
  }
  if (found != 1) return 0;
  if (address != nullptr) *address = static_cast<BYTE*>(record) + row->offset;
  if (group != nullptr) *group = index - 1;
  if (size != nullptr) *size = row->type;
  if (limit1 != nullptr) *limit1 = row->limit1;
  if (limit2 != nullptr) *limit2 = row->limit2;
  return 1;
}

LINKS_TABLE current_map_links_table() {
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(CURRENT_MAP_LINKS, map_identifier),
      LINK_ENTRY_OF(CURRENT_MAP_LINKS, output_settings),
      LINK_ENTRY_OF(CURRENT_MAP_LINKS, dialog_twin_output_settings)};
  return links_table("CURRENT_MAP_LINKS", map_links, default_map_links, entries);
}
