// The fields of a settings file: first the fields that belong to one kind of entry, then a
// search through the tables of every record that is open, first match wins; a field that no
// open record knows is skipped.
#include <stddef.h>

#include "settings_file_ids.h"
#include "settings_files.h"
#include "settings_schema.h"
#include "ucp_reader.h"

namespace {

using namespace sayro;

constexpr WORD FIELD_VERBOSITY_SCHEME = 1837;
constexpr WORD FIELD_BRAILLE_VERBOSITY_SCHEME = 1841;
constexpr WORD FIELD_OLD_ATTRIBUTE_VALUES = 1620;
constexpr WORD FIELD_OLD_ATTRIBUTE_MASK = 1621;
constexpr DWORD VOICE_VALUE_BYTES = 4;
constexpr DWORD VOICELANG_BYTES = 4;
constexpr DWORD LANG_PAIR_BYTES = 8;

int read_dword(UcpReader& reader, DWORD* place, WORD id, const char* key) {
  return ReadSectionData(reader.file, place, 4, 0, id, key);
}

// A data block; `bytes` keeps its length when it was taken.
void read_block(UcpReader& reader, DWORD** place, DWORD* bytes, WORD id, const char* key) {
  if (ReadSectionData(reader.file, place, stored_data_block, 0, id, key)) *bytes = DataBlock_len;
}

// A count stands only for whole entries of the block actually read.
DWORD entries_in_block(const void* block, DWORD bytes, DWORD entry_size) {
  return block != nullptr ? bytes / entry_size : 0;
}

bool read_voice_field(UcpReader& reader, WORD id) {
  SynthVoice* voice = reader.voice;
  if (voice == nullptr) return false;
  switch (id) {
    case FIELD_VOICE_NAME:
      ReadSectionData(reader.file, &voice->name, field_wide_string, 0, id, "name");
      return true;
    case FIELD_VOICE_VALUES:
      read_block(reader, &voice->vblock, &reader.voice_block_bytes, id, "vblock");
      break;
    case FIELD_VOICE_INDEX: read_dword(reader, &voice->index, id, "index"); return true;
    case FIELD_VOICE_LEN: read_dword(reader, &voice->len, id, "len"); break;
    case FIELD_VOICE_LANG: read_dword(reader, &voice->lang, id, "lang"); return true;
    case FIELD_VOICE_FLAGS: read_dword(reader, &voice->flags, id, "flags"); return true;
    default: return false;
  }
  voice->len = entries_in_block(voice->vblock, reader.voice_block_bytes, VOICE_VALUE_BYTES);
  return true;
}

bool read_adjust_field(UcpReader& reader, WORD id) {
  LangAdjust* adjust = reader.adjust;
  if (adjust == nullptr) return false;
  switch (id) {
    case FIELD_ADJUST_KEY: read_dword(reader, &adjust->key, id, "key"); return true;
    case FIELD_NUM_LANG_ADJUST:
      read_dword(reader, &adjust->num_lang_adjust, id, "num_lang_adjust");
      break;
    case FIELD_LANG_ADJUST:
      read_block(reader, &adjust->lang_adjust, &reader.adjust_block_bytes, id, "lang_adjust");
      break;
    default: return false;
  }
  adjust->num_lang_adjust =
      entries_in_block(adjust->lang_adjust, reader.adjust_block_bytes, LANG_PAIR_BYTES);
  return true;
}

bool read_voicelang_field(UcpReader& reader, WORD id) {
  SynthUserSettings* entry = reader.synth_user;
  if (entry == nullptr) return false;
  if (id == FIELD_NUM_VOICELANGS)
    read_dword(reader, &entry->num_voicelangs, id, "num_voicelangs");
  else if (id == FIELD_VOICELANGS)
    read_block(reader, &entry->voicelangs, &reader.voicelangs_block_bytes, id, "voicelangs");
  else
    return false;
  entry->num_voicelangs =
      entries_in_block(entry->voicelangs, reader.voicelangs_block_bytes, VOICELANG_BYTES);
  return true;
}

bool read_directed_field(UcpReader& reader, WORD id) {
  if (read_voice_field(reader, id) || read_adjust_field(reader, id)) return true;
  if (id == FIELD_ACTION_NAME && reader.action != nullptr) {
    ReadSectionData(reader.file, &reader.action->name, field_wide_string, 0, id, "name");
    return true;
  }
  if (read_voicelang_field(reader, id)) return true;
  if (id == FIELD_FILE_VERSION && reader.settings != nullptr) {
    read_dword(reader, &reader.settings->file_version, id, "file_version");
    return true;
  }
  return false;
}

// The four system schemes, which the verbosity dial and the menu offer, survive a read (the
// first, "text only", too); anything else reads as 3.
WORD scheme_after_reading(WORD stored) {
  DWORD index = scheme_index_from_stored(stored);
  return index < static_cast<DWORD>(SYSTEM_SCHEMES) ? static_cast<WORD>(index) : FALLBACK_SCHEME;
}

// A system file's global fields are read and dropped.
bool read_global_field(UcpReader& reader, WORD id) {
  GlobalSettings dropped = {};
  GlobalSettings* global = reader.expected == SECTION_SYSTEM_UCP ? &dropped
                                                                 : &reader.settings->global;
  if (!read_table_row(reader.file, id, global_settings_lines, GLOBAL_SETTINGS_ROWS,
                      &global_settings_index, global))
    return false;
  if (id == FIELD_VERBOSITY_SCHEME)
    global->verbosity_scheme = scheme_after_reading(global->verbosity_scheme);
  if (id == FIELD_BRAILLE_VERBOSITY_SCHEME)
    global->braille_verbosity_scheme = scheme_after_reading(global->braille_verbosity_scheme);
  return true;
}

struct TABLE_TARGET {
  const ATLAS_LINE* lines;
  int rows;
  void* record;  // null: not open, the table is not searched
  const FieldRowIndex* index = nullptr;  // null: the table is walked
};

template <class Entry>
void* record_of(Entry* entry) {
  return entry != nullptr ? &entry->record : nullptr;
}

bool read_into_first_table(UcpReader& reader, WORD id, const TABLE_TARGET* targets, int count) {
  for (int index = 0; index < count; ++index) {
    const TABLE_TARGET& target = targets[index];
    if (target.record != nullptr &&
        read_table_row(reader.file, id, target.lines, target.rows, target.index, target.record))
      return true;
  }
  return false;
}

bool read_entry_field(UcpReader& reader, WORD id) {
  ReaderSettings* settings = reader.settings;
  static_assert(offsetof(ReaderSettings, CurrentBraille) ==
                offsetof(ReaderSettings, CurrentSynth) + sizeof(WCHAR*));
  const TABLE_TARGET targets[] = {
      {label_dom_lines, LABEL_DOM_ROWS, settings->label_scan, &label_dom_index},
      {current_device_lines, 2, &settings->CurrentSynth},
      {synth_ucp_lines, 5, record_of(reader.synth_user)},
      {synth_scp_lines, 4, record_of(reader.synth_system)},
      {braille_ucp_lines, 2, record_of(reader.braille_user)},
      {braille_scp_lines, 9, record_of(reader.braille_system)},
  };
  return read_into_first_table(reader, id, targets, sizeof targets / sizeof targets[0]);
}

// Fields of older controls files that no table holds any more, stored raw into the
// built-in defaults.
enum LEGACY_TARGET { OUTPUT_DEFAULTS, DEFAULT_SYNTH_USER };
struct LEGACY_FIELD {
  WORD id;
  int size;
  LEGACY_TARGET target;
  size_t offset;
};
constexpr LEGACY_FIELD legacy_fields[] = {
    {1165, 4, OUTPUT_DEFAULTS, offsetof(OutputSettings, key_echo)},
    {1167, 1, OUTPUT_DEFAULTS, offsetof(OutputSettings, vf_punc)},
    {1168, 2, OUTPUT_DEFAULTS, offsetof(OutputSettings, vf_numbers)},
    {1169, 2, OUTPUT_DEFAULTS, offsetof(OutputSettings, vf_attrs_low_word)},
    {1170, 1, OUTPUT_DEFAULTS, offsetof(OutputSettings, vf_graphics)},
    {1171, 1, OUTPUT_DEFAULTS, offsetof(OutputSettings, xfactor)},
    {1172, 1, OUTPUT_DEFAULTS, offsetof(OutputSettings, yfactor)},
    {1173, 1, OUTPUT_DEFAULTS, offsetof(OutputSettings, mag_type)},
    {1174, 1, OUTPUT_DEFAULTS, offsetof(OutputSettings, lens_type)},
    {1175, 1, OUTPUT_DEFAULTS, offsetof(OutputSettings, split_type)},
    {1176, 1, OUTPUT_DEFAULTS, offsetof(OutputSettings, border_size)},
    {1178, 12, OUTPUT_DEFAULTS, offsetof(OutputSettings, split_rect)},
    {1179, 12, OUTPUT_DEFAULTS, offsetof(OutputSettings, window_rect)},
    {1180, 12, OUTPUT_DEFAULTS, offsetof(OutputSettings, lens_rect)},
    {1205, 4, OUTPUT_DEFAULTS, offsetof(OutputSettings, vf_flags)},
    {1163, 4, DEFAULT_SYNTH_USER, offsetof(SYNTH_UCP_RECORD, prompt_language)},
    {1164, 4, DEFAULT_SYNTH_USER, offsetof(SYNTH_UCP_RECORD, screen_language)},
};

BYTE* legacy_record(const UcpReader& reader, LEGACY_TARGET target) {
  if (target == OUTPUT_DEFAULTS) return reinterpret_cast<BYTE*>(&output_settings_defaults);
  SynthUserSettings* entry = reader.settings->default_synth_user;
  return entry != nullptr ? reinterpret_cast<BYTE*>(&entry->record) : nullptr;
}

bool read_legacy_field(UcpReader& reader, WORD id) {
  for (const LEGACY_FIELD& field : legacy_fields) {
    if (field.id != id) continue;
    BYTE* record = legacy_record(reader, field.target);
    if (record == nullptr) return false;
    if (ReadSectionData(reader.file, record + field.offset, field.size, 0, id, nullptr) &&
        field.target == OUTPUT_DEFAULTS)
      old_map_fields_seen = 1;
    return true;
  }
  return false;
}

bool read_settings_field(UcpReader& reader, WORD id) {
  if (reader.settings == nullptr) return false;
  if (read_global_field(reader, id) || read_entry_field(reader, id)) return true;
  if (read_legacy_field(reader, id)) return true;
  return reader.scheme != nullptr &&
         ReadSetData(reader.file, id, colour_scheme_lines, 15, reader.scheme);
}

// The attribute word and mask of older operations, turned into the text filter's bytes.
bool read_old_attribute_field(UcpReader& reader, WORD id) {
  if (id != FIELD_OLD_ATTRIBUTE_VALUES && id != FIELD_OLD_ATTRIBUTE_MASK) return false;
  DWORD word = 0;
  if (read_dword(reader, &word, id, nullptr)) {
    if (id == FIELD_OLD_ATTRIBUTE_VALUES)
      convert_old_attribute_word(&reader.operation->attr, word);
    else
      convert_old_attribute_mask(&reader.operation->attr, word);
  }
  return true;
}

bool read_operation_field(UcpReader& reader, WORD id) {
  Operation* operation = reader.operation;
  if (operation == nullptr) return false;
  const TABLE_TARGET targets[] = {
      {sayro::operation_lines, 6, &operation->op},
      {multioperation_lines, 2, &operation->mult},
      {sayro::operation_marker_lines, 8, &operation->marker},
      {operation_move_lines, 9, &operation->area},
      {textfilter_lines, 18, &operation->attr},
      {condition_lines, 5, &operation->keytest},
      {wait_lines, 4, &operation->wait},
  };
  return read_into_first_table(reader, id, targets, sizeof targets / sizeof targets[0]) ||
         read_old_attribute_field(reader, id);
}

bool read_list_entry_field(UcpReader& reader, WORD id) {
  const TABLE_TARGET targets[] = {
      {sayro::action_lines, 2, record_of(reader.action)},
      {detectfiltercp_lines, 5, record_of(reader.binding)},
  };
  if (read_into_first_table(reader, id, targets, sizeof targets / sizeof targets[0])) return true;
  if (read_operation_field(reader, id)) return true;
  return reader.menu_item != nullptr &&
         ReadSetData(reader.file, id, simplegui_lines, 2, &reader.menu_item->record);
}

}  // namespace

void read_ucp_field(UcpReader& reader, WORD id) {
  if (read_directed_field(reader, id) || read_settings_field(reader, id) ||
      read_list_entry_field(reader, id))
    return;
  ReadSkipData(reader.file);
}
