// The field index gives, for every id, the row that walking the table finds: on small tables
// with repeated ids and padding, and on every settings table after set-up.
#include <gtest/gtest.h>

#include <vector>

#include "field_row_index.h"
#include "settings_tables.h"

namespace {

// The row ReadSetData's walk stops at: the first of `id`, never a padding row.
int first_row_walking(const ATLAS_LINE* lines, int rows, WORD id) {
  for (int row = 0; row < rows; ++row)
    if (lines[row].id == id && id != 0) return row;
  return -1;
}

// Compares an index of the table with the walk for every id a file can hold.
void expect_rows_of_the_walk(const FieldRowIndex& index, const ATLAS_LINE* lines, int rows) {
  int found = 0;
  for (unsigned id = 0; id <= 0xFFFF; ++id) {
    int expected = first_row_walking(lines, rows, static_cast<WORD>(id));
    ASSERT_EQ(index.row_of(static_cast<WORD>(id)), expected) << "id " << id;
    found += expected >= 0;
  }
  EXPECT_GT(found, 0);
}

void expect_rows_of_the_walk(const ATLAS_LINE* lines, int rows) {
  FieldRowIndex index;
  index.build(lines, rows);
  expect_rows_of_the_walk(index, lines, rows);
}

ATLAS_LINE row_of_id(WORD id) { return {id, 0, 4, 0, 0, -1, 0, 0, nullptr}; }

TEST(FieldRowIndex, GivesTheFirstRowOfAnIdAndNothingForPaddingOrUnknownIds) {
  struct Case {
    const char* name;
    std::vector<WORD> ids;
  };
  const Case cases[] = {
      {"one row", {1500}},
      {"repeated ids keep their first row", {7, 9, 7, 9, 7}},
      {"padding rows between and around", {0, 1200, 0, 1201, 0}},
      {"the lowest and highest ids", {65535, 1, 300}},
      {"descending ids", {2000, 1999, 1500, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ATLAS_LINE> lines;
    for (WORD id : c.ids) lines.push_back(row_of_id(id));
    expect_rows_of_the_walk(lines.data(), static_cast<int>(lines.size()));
  }
}

TEST(FieldRowIndex, ATableOfPaddingOnlyStaysUnindexedAndFindsNothing) {
  const ATLAS_LINE lines[] = {row_of_id(0), row_of_id(0)};
  FieldRowIndex index;
  index.build(lines, 2);
  EXPECT_FALSE(index.is_built());
  EXPECT_EQ(index.row_of(0), -1);
  EXPECT_EQ(index.row_of(1), -1);
}

TEST(FieldRowIndex, EverySettingsTableIsIndexedAsItsWalkFindsRows) {
  setup_settings_tables();
  for (int table = 0; table < sayro::settings_table_count; ++table) {
    SCOPED_TRACE(sayro::settings_tables[table].name);
    expect_rows_of_the_walk(sayro::settings_tables[table].lines, sayro::settings_tables[table].rows);
  }
  // The indexes the settings reader uses are those of their own tables.
  expect_rows_of_the_walk(sayro::global_settings_index, sayro::global_settings_lines,
                          sayro::GLOBAL_SETTINGS_ROWS);
  expect_rows_of_the_walk(sayro::label_dom_index, sayro::label_dom_lines, sayro::LABEL_DOM_ROWS);
  expect_rows_of_the_walk(sayro::output_settings_index, sayro::output_settings_lines,
                          sayro::OUTPUT_SETTINGS_ROWS);
}

}  // namespace
