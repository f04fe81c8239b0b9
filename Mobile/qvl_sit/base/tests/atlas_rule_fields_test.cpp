// The application-rule and edit-log tables: ids in the order the records are written, and
// offsets that SetupStructure computes equal to the records' layout.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "atlas_rule_fields.h"
#include "label_info.h"

namespace {

std::vector<WORD> ids_of(const ATLAS_LINE* table, int rows) {
  std::vector<WORD> ids;
  for (int row = 0; row < rows; ++row) ids.push_back(table[row].id);
  return ids;
}

// SetupStructure over a copy must give the offsets the table was written with.
void expect_offsets_as_laid_out(const ATLAS_LINE* table, int rows, int record_size) {
  std::vector<ATLAS_LINE> copy(table, table + rows);
  for (ATLAS_LINE& line : copy) line.offset = 0xFFFF;
  EXPECT_EQ(SetupStructure(copy.data(), rows), record_size);
  for (int row = 0; row < rows; ++row) EXPECT_EQ(copy[row].offset, table[row].offset) << row;
}

TEST(AtlasRuleFields, RuleTableHoldsTheIdentityInWritingOrder) {
  EXPECT_EQ(ids_of(atlas_rule_lines, ATLAS_RULE_LINE_COUNT),
            (std::vector<WORD>{1214, 1210, 1675, 1390, 1389, 1207, 1206, 1209, 1208, 1211, 1391,
                               1212, 1392, 1213, 1393, 2827, 2828, 1844, 0}));
  EXPECT_EQ(atlas_rule_lines[0].type, field_narrow_string);
  EXPECT_EQ(atlas_rule_lines[16].type, field_wide_string);
  EXPECT_EQ(atlas_rule_lines[17].type, 1);
  EXPECT_EQ(atlas_rule_lines[18].type, 3);  // padding, never written
  EXPECT_EQ(atlas_rule_lines[18].key, nullptr);
  EXPECT_STREQ(atlas_rule_lines[3].key, "Exact.VerLS");
  expect_offsets_as_laid_out(atlas_rule_lines, ATLAS_RULE_LINE_COUNT, sizeof(ATLAS_RULE_RECORD));
}

TEST(AtlasRuleFields, LogTableHoldsTheEntryInWritingOrder) {
  EXPECT_EQ(ids_of(atlas_log_lines, ATLAS_LOG_LINE_COUNT),
            (std::vector<WORD>{1380, 1386, 1381, 1382, 1383, 1384, 1385, 1724}));
  EXPECT_EQ(atlas_log_lines[5].type, 16);
  EXPECT_EQ(atlas_log_lines[7].type, 4);
  expect_offsets_as_laid_out(atlas_log_lines, ATLAS_LOG_LINE_COUNT, sizeof(ATLAS_LOG_RECORD));
}

TEST(LabelInfo, KindKeysNameTheSeventeenKindsInOrder) {
  EXPECT_STREQ(label_kind_keys[0], "label_scan AREA_CHECKBOX");
  EXPECT_STREQ(label_kind_keys[7], "label_scan AREA_TRACKBAR vert");
  EXPECT_STREQ(label_kind_keys[16], "label_scan AREA_LISTBOX or AREA_CONTROL + STATE_SPIN");
  for (const char* key : label_kind_keys) EXPECT_EQ(strncmp(key, "label_scan ", 11), 0);
  EXPECT_EQ(LABEL_KEY_PREFIX_LENGTH, strlen("label_scan "));
}

}  // namespace
