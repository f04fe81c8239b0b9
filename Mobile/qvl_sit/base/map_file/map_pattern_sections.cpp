// The text patterns of situation and object rules in a map file: their sections and fields,
// with the older forms of a pattern character's code and attributes.
#include "map_file_reader.h"
#include "map_files.h"
#include "operation.h"
#include "sit_detrule.h"
#include "string32.h"
#include "test_mstring.h"
#include "test_mstring_fields.h"

namespace {

void read_old_code(MAP_READER* reader, WORD id) {
  WORD code = 0;
  if (ReadSectionData(reader->file, &code, sizeof code, 0, id, "uc"))
    reader->pattern_char->uc = extended_char(code);
}

// An older attribute word, as the operations' attribute records convert it.
void read_old_attributes(MAP_READER* reader, WORD id) {
  DWORD word = 0;
  if (!ReadSectionData(reader->file, &word, sizeof word, 0, id, "attributes")) return;
  OPERATION_ATTRIBUTES converted = {};
  convert_old_attribute_word(&converted, word);
  TEST_MCHAR* target = reader->pattern_char;
  target->weight = converted.weight;
  target->underline = converted.underline;
  target->strikethrough = converted.strikethrough;
  target->italics = converted.italics;
}

}  // namespace

bool open_pattern(MAP_READER* reader) {
  if (reader->sit_rule == nullptr) return false;
  SIT_DETRULE* record = reader->obj_rule != nullptr ? &reader->obj_rule->record : &reader->sit_rule->record;
  reader->pattern = new TEST_MSTRING();
  if (reader->pattern == nullptr) return false;
  delete record->text_test;
  record->text_test = reader->pattern;
  reader->pattern_char = nullptr;
  return true;
}

bool open_pattern_char(MAP_READER* reader) {
  if (reader->pattern == nullptr) return false;
  reader->pattern_char = reader->pattern->append_new();
  return reader->pattern_char != nullptr;
}

bool read_old_pattern_field(MAP_READER* reader, WORD id) {
  if (id == MAP_FIELD_OLD_MCHAR_CODE) return read_old_code(reader, id), true;
  if (id == MAP_FIELD_OLD_MCHAR_ATTRIBUTES) return read_old_attributes(reader, id), true;
  return false;
}

bool read_pattern_field(MAP_READER* reader, WORD id) {
  if (reader->pattern != nullptr &&
      ReadSetData(reader->file, id, test_mstring_flag_lines, TEST_MSTRING_FLAG_LINE_COUNT, &reader->pattern->flags))
    return true;
  return reader->pattern_char != nullptr &&
         ReadSetData(reader->file, id, test_mchar_lines, TEST_MCHAR_LINE_COUNT, reader->pattern_char);
}
