// Writing shape, graphic and situation rules into a map file.
#include <stddef.h>

#include "shape_detrule.h"
#include "sit_detrule.h"
#include "tagged_files.h"
#include "test_mstring.h"
#include "test_mstring_fields.h"

#define GRAPHIC_FIELD(id, type, member, key) \
  {id, 0, type, offsetof(GRAPHIC_DETRULE, member), 0, -1, 0, 0, key}
#define SIT_FIELD(id, type, member, key) {id, 0, type, offsetof(SIT_DETRULE, member), 0, -1, 0, 0, key}

ATLAS_LINE graphic_detrule_lines[GRAPHIC_DETRULE_LINES] = {
    GRAPHIC_FIELD(1632, 4, flags, "flags"),
    GRAPHIC_FIELD(1543, 4, checksum, "checksum"),
    GRAPHIC_FIELD(1544, 4, x1, "x1"),
    GRAPHIC_FIELD(1545, 4, y1, "y1"),
    GRAPHIC_FIELD(1631, RULE_THUMBNAIL_BYTES, thumbnail, "thumbnail"),
    GRAPHIC_FIELD(2832, 4, checksum2, "checksum2"),
};

// The text pattern has no field of its own: it is a section after the record.
ATLAS_LINE sit_detrule_lines[SIT_DETRULE_LINES] = {
    SIT_FIELD(1633, 4, type, "type"),
    SIT_FIELD(1634, field_wide_string, rule_desc, "rule_desc"),
    SIT_FIELD(0, 4, text_test, "text"),
    SIT_FIELD(1744, 4, ignore_flags, "ignore_flags"),
};

void save_TEST_MSTRING(void* file, const TEST_MSTRING* pattern) {
  if (pattern == nullptr) return;
  WriteSection(file, SECTION_TEST_MSTRING);
  WriteSetData(file, test_mstring_flag_lines, TEST_MSTRING_FLAG_LINE_COUNT, &pattern->flags);
  for (int i = 0; i < pattern->count; ++i) {
    WriteSection(file, SECTION_TEST_MCHAR);
    WriteSetData(file, test_mchar_lines, TEST_MCHAR_LINE_COUNT, pattern->Get(i));
    WriteSectionEnd(file);
  }
  WriteSectionEnd(file);
}

void save_SIT_DETRULE(void* file, const SIT_DETRULE* record) {
  SIT_DETRULE stored = *record;
  stored.type = stored_index_of_type(static_cast<int>(record->type));
  WriteSetData(file, sit_detrule_lines, SIT_DETRULE_LINES, &stored);
  save_TEST_MSTRING(file, record->text_test);
}

void ShapeDetRule::Save(void* file) const {
  WriteSection(file, SHAPE_RULE_SECTION);
  save_DetRule(file, this);
  WriteData(file, SHAPE_RULE_KIND_FIELD, sizeof shape_type, &shape_type);
  WriteData(file, SHAPE_RULE_BUTTON_FIELD, sizeof button, &button);
  WriteData(file, SHAPE_RULE_SYMBOL_FIELD, sizeof symbol, &symbol);
  WriteSectionEnd(file);
}

void GraphicDetRule::Save(void* file) const {
  WriteSection(file, GRAPHIC_RULE_SECTION);
  save_DetRule(file, this);
  WriteSetData(file, graphic_detrule_lines, GRAPHIC_DETRULE_LINES, &record);
  WriteSectionEnd(file);
}

void ObjRule::Save(void* file) const {
  WriteSection(file, OBJ_RULE_SECTION);
  save_SIT_DETRULE(file, &record);
  WriteData(file, OBJ_RULE_MIN_FIELD, sizeof min, &min);
  WriteData(file, OBJ_RULE_MAX_FIELD, sizeof max, &max);
  WriteSectionEnd(file);
}

void SitDetRule::Save(void* file) const {
  WriteSection(file, SIT_RULE_SECTION);
  save_DetRule(file, this);
  save_SIT_DETRULE(file, &record);
  for (const ObjRule* rule = first_objrule(); rule != nullptr; rule = rule->next_objrule()) rule->Save(file);
  WriteSectionEnd(file);
}
