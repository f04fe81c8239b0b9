// What the reader of an application map corrects when a section closes: a record's
// magnifier and reading values, an old application rule, and the map's identifier and the
// values that older files kept once per map.
#include <objbase.h>
#include <stddef.h>
#include <string.h>
#include <wchar.h>

#include "atlas_files.h"
#include "atlas_rule.h"
#include "heap_strings.h"
#include "output_atlas_files.h"
#include "output_atlas_reader.h"
#include "settings_files.h"
#include "settings_tables.h"

namespace {

using sayro::output_settings_defaults;

constexpr BYTE OLD_LENS_MAGNIFIER = 1;
constexpr DWORD MAG_FLAG_FACTORS_TIED = 1 << 5;
constexpr DWORD MAG_FLAG_CARRIED = 1 << 13;
constexpr DWORD MAG_FLAGS_OF_OLD_MAPS = 0xE9;
constexpr DWORD MAG_FLAGS_TAKEN_FROM_OLD_MAPS = 0x40E9;
constexpr DWORD FACTOR_TOP_BIT = 0x80000000;
constexpr DWORD SMALLEST_FACTOR = 2;
constexpr DWORD LAST_COLOUR_SCHEME = 22;
constexpr DWORD OLD_ATTRIBUTE_BIT = 1;
constexpr DWORD ATTRIBUTE_BITS_OF_OLD_BIT = 0xF00;
constexpr DWORD ATTRIBUTE_BIT_CLEARED = 1 << 5;
constexpr DWORD VF_FLAG_OF_OLD_FLAGS = 1 << 2;
constexpr DWORD OLD_RULE_FLAGS = 15;

DWORD global_mag_flags() {
  return reader_settings != nullptr ? reader_settings->global.mag_flags : 0;
}

// An attribute filter kept as a low and a high word, used as one 32-bit value.
struct ATTRIBUTE_WORDS {
  WORD* low;
  WORD* high;
  DWORD get() const { return *low | static_cast<DWORD>(*high) << 16; }
  void set(DWORD value) const {
    *low = static_cast<WORD>(value);
    *high = static_cast<WORD>(value >> 16);
  }
};

// A set bit 0 of files before version 1 stands for bits 8 to 11.
void widen_old_attribute_bit(const ATTRIBUTE_WORDS& words) {
  DWORD value = words.get();
  if (value & OLD_ATTRIBUTE_BIT) words.set((value & ~OLD_ATTRIBUTE_BIT) | ATTRIBUTE_BITS_OF_OLD_BIT);
}

void clear_attribute_bit_5(const ATTRIBUTE_WORDS& words) { words.set(words.get() & ~ATTRIBUTE_BIT_CLEARED); }

void correct_attribute_words(OutputSettings& set, DWORD file_version) {
  const ATTRIBUTE_WORDS text = {&set.text_attrs_low_word, &set.text_attrs_high_word};
  const ATTRIBUTE_WORDS label = {&set.label_attrs_low_word, &set.label_attrs_high_word};
  const ATTRIBUTE_WORDS menu = {&set.menu_attrs_low_word, &set.menu_attrs_high_word};
  const ATTRIBUTE_WORDS docread = {&set.docread_attrs_low_word, &set.docread_attrs_high_word};
  const ATTRIBUTE_WORDS vf = {&set.vf_attrs_low_word, &set.vf_attrs_high_word};
  if (file_version == 0)
    for (const ATTRIBUTE_WORDS& words : {text, label, menu, docread, vf})
      widen_old_attribute_bit(words);
  for (const ATTRIBUTE_WORDS& words : {label, menu, docread}) clear_attribute_bit_5(words);
}

void empty_text_if_missing(WCHAR** text) {
  if (*text == nullptr) NewString(text, u"");
}

// The file-name part of a path: what follows its last backslash.
const char* file_part(const char* path) {
  const char* backslash = strrchr(path, '\\');
  return backslash != nullptr ? backslash + 1 : path;
}

template <class Action>
void for_each_record(Output_Atlas* map, Action action) {
  for (Output_Map* record = map->first_record(); record != nullptr; record = record->next_record())
    action(record->set);
}

// The record values that older files kept once per map: the document-reader and
// reading-cursor reading, the magnifier's view and the line view, from the defaults.
void take_old_map_values(OutputSettings& set) {
  constexpr size_t first = offsetof(OutputSettings, docread_attrs_low_word);
  constexpr size_t end = offsetof(OutputSettings, lineview_vpos);
  memcpy(reinterpret_cast<BYTE*>(&set) + first,
         reinterpret_cast<const BYTE*>(&output_settings_defaults) + first, end - first);
}

void give_identifier(Output_Atlas* map) {
  if (map->guid.Data1 != 0) return;
  if (!get_settings_guid(map->name, map->file_name, &map->guid)) new_output_atlas_guid(&map->guid);
  map->set_changed();
}

}  // namespace

void new_output_atlas_guid(GUID* guid) {
  do {
    if (CoCreateGuid(guid) != S_OK) {
      *guid = {};
      return;
    }
  } while (guid->Data1 == 0);
}

void correct_factors(OutputSettings& set) {
  if ((set.xfactor & ~FACTOR_TOP_BIT) < SMALLEST_FACTOR) set.xfactor = SMALLEST_FACTOR;
  if (set.mag_flags & MAG_FLAG_FACTORS_TIED) set.yfactor = set.xfactor;
}

void correct_record(AtlReader& reader, Output_Map* record) {
  OutputSettings& set = record->set;
  if (set.mag_type == OLD_LENS_MAGNIFIER) set.mag_type = 0;
  if (global_mag_flags() & MAG_FLAG_CARRIED) {
    set.mag_flags |= MAG_FLAG_CARRIED;
    reader.map->set_changed();
  }
  correct_factors(set);
  if (set.colour_scheme > LAST_COLOUR_SCHEME) set.colour_scheme = LAST_COLOUR_SCHEME;
  correct_attribute_words(set, reader.map->file_version);
  name_hook_areas(record);
  set.voice_on = 1;
}

void correct_old_atlas_rule(AtlReader& reader, AtlasRule* rule) {
  ATLAS_RULE_RECORD& record = rule->record;
  if (record.flags == OLD_RULE_FLAGS) record.flags = RULE_IDENTITY;
  record.Exact = record.Min;
  empty_text_if_missing(&record.CompanyName);
  empty_text_if_missing(&record.FileDescription);
  empty_text_if_missing(&record.ProductName);
  empty_text_if_missing(&record.CommandLine);
  SetString(&record.CompanyNamePattern, record.CompanyName);
  SetString(&record.FileDescriptionPattern, record.FileDescription);
  SetString(&record.ProductNamePattern, record.ProductName);
  SetString(&record.CommandLinePattern, record.CommandLine);
  if (record.path == nullptr && rule->rule_path != nullptr)
    NewString(&record.path, file_part(rule->rule_path));
  reader.map->set_changed();
}

void correct_map(AtlReader& reader) {
  Output_Atlas* map = reader.map;
  give_identifier(map);
  WORD* split = output_settings_defaults.split_rect;
  if (split[0] != 0 || split[1] != 0) {
    split[0] = split[1] = 0;
    map->set_changed();
  }
  DWORD global_flags = global_mag_flags() & MAG_FLAGS_OF_OLD_MAPS;
  if (global_flags != 0) {
    reader.old_mag_flags = (reader.old_mag_flags & ~MAG_FLAGS_OF_OLD_MAPS) | global_flags;
    reader.old_mag_flags_seen = true;
  }
  if (reader.old_vf_flags_seen)
    for_each_record(map, [&](OutputSettings& set) {
      set.vf_flags = (set.vf_flags & ~VF_FLAG_OF_OLD_FLAGS) | (reader.old_vf_flags & VF_FLAG_OF_OLD_FLAGS);
    });
  if (reader.old_mag_flags_seen) {
    DWORD old_flags = reader.old_mag_flags & MAG_FLAGS_TAKEN_FROM_OLD_MAPS;
    for_each_record(map, [&](OutputSettings& set) {
      set.mag_flags = (set.mag_flags & ~MAG_FLAGS_TAKEN_FROM_OLD_MAPS) | old_flags;
      take_old_map_values(set);
      correct_factors(set);
    });
    map->set_changed();
  }
  if (old_map_fields_seen) map->set_changed();
}
