// The settings field tables after set-up: row counts, offsets as running sums with a text
// counting 4 and placeholders keeping their width, and the label-scan rows. What the copies of
// the library's tables are for, reading the steps the library wrote, is shown by the settings
// files' tests.
#include <gtest/gtest.h>

#include <string.h>

#include "settings_tables.h"

namespace {

using namespace sayro;

class SettingsTables : public ::testing::Test {
 protected:
  void SetUp() override { setup_settings_tables(); }
};

int row_width(const ATLAS_LINE& row) { return row.type < 0 ? 4 : row.type; }

const SETTINGS_TABLE* table_named(const char* name) {
  for (int index = 0; index < settings_table_count; ++index)
    if (strcmp(settings_tables[index].name, name) == 0) return &settings_tables[index];
  return nullptr;
}

TEST_F(SettingsTables, EveryTableHasTheRowsOfItsRecord) {
  const struct {
    const char* name;
    int rows;
  } cases[] = {{"global_settings_lines", 77},  {"current_device_lines", 2},
               {"output_settings_lines", 236}, {"colour_scheme_lines", 15},
               {"label_dom_lines", 748},       {"synth_ucp_lines", 5},
               {"synth_scp_lines", 4},         {"braille_ucp_lines", 2},
               {"braille_scp_lines", 9},       {"detectfiltercp_lines", 5},
               {"simplegui_lines", 2},         {"maprule_lines", 4},
               {"hookarea_lines", 8},          {"atlas_guid_lines", 1},
               {"atlasrule_lines", 19},        {"atlaslog_lines", 8},
               {"action_lines", 2},            {"operation_lines", 6},
               {"multioperation_lines", 2},    {"textfilter_lines", 18},
               {"operation_marker_lines", 8},  {"operation_move_lines", 9},
               {"condition_lines", 5},         {"wait_lines", 4},
               {"char_attribute_lines", 30}};
  EXPECT_EQ(settings_table_count, static_cast<int>(sizeof(cases) / sizeof(cases[0])));
  for (const auto& expected : cases) {
    const SETTINGS_TABLE* table = table_named(expected.name);
    ASSERT_NE(table, nullptr) << expected.name;
    EXPECT_EQ(table->rows, expected.rows) << expected.name;
  }
}

TEST_F(SettingsTables, OffsetsAreRunningSumsOfTheWidths) {
  for (int index = 0; index < settings_table_count; ++index) {
    const SETTINGS_TABLE& table = settings_tables[index];
    int offset = 0;
    for (int row = 0; row < table.rows; ++row) {
      EXPECT_EQ(table.lines[row].offset, offset) << table.name << " row " << row;
      offset += row_width(table.lines[row]);
    }
  }
}

TEST_F(SettingsTables, OffsetsMatchTheRecordsInMemory) {
  EXPECT_EQ(global_settings_lines[11].offset, offsetof(GlobalSettings, verbosity_scheme));
  EXPECT_EQ(global_settings_lines[GLOBAL_SETTINGS_ROWS - 1].offset,
            offsetof(GlobalSettings, feedback_index));
  EXPECT_EQ(output_settings_lines[OUTPUT_SETTINGS_ROWS - 1].offset + 4u, sizeof(OutputSettings));
  EXPECT_EQ(braille_scp_lines[3].offset, offsetof(BRAILLE_SCP_RECORD, extra_count));
  EXPECT_EQ(char_attribute_lines[29].offset, offsetof(CHAR_ATTRIBUTES, font_name));
  EXPECT_EQ(hookarea_lines[7].offset, offsetof(HOOKAREA_RECORD, hook_name));
}

TEST_F(SettingsTables, RowsKeepTheirIdsLimitsFlagsAndNames) {
  const struct {
    const ATLAS_LINE* row;
    WORD id;
    int type;
    int limit1;
    int limit2;
    DWORD flags;
    const char* key;
  } cases[] = {
      {&global_settings_lines[0], 1264, 4, -1, 0, 0, "system_language"},
      {&global_settings_lines[2], 1181, 4, -2, 0x270116, 0, "mag_flags"},
      {&global_settings_lines[6], 0, 4, -1, 0, 0, nullptr},  // win_flags, never stored
      {&global_settings_lines[11], 1837, 2, 0, 104, 0, "verbosity_scheme"},
      {&global_settings_lines[10], 1299, 4, -1, 0, 0, "quorvel list sort method"},
      {&output_settings_lines[0], 1121, 2, -3, 0xFFFE, 0, "text attrs low word"},
      {&colour_scheme_lines[14], 0, 2, -1, 0, 0, nullptr},
      {&current_device_lines[0], 1273, field_wide_string, -1, 0, 0, "CurrentSynth"},
      {&braille_scp_lines[2], 1817, 1, 1, 0, 0, "sticky_one_shot"},
      {&detectfiltercp_lines[3], 1849, 1, 0, 1, 0, "action"},
      {&simplegui_lines[1], 2748, 4, 138, 0, 0, "simplegui_function"},
      {&maprule_lines[0], 2907, field_wide_string, -1, 0, 0, "classname"},
      {&atlas_guid_lines[0], 1726, 16, -1, 0, 0, "guid"},
  };
  for (const auto& expected : cases) {
    EXPECT_EQ(expected.row->id, expected.id);
    EXPECT_EQ(expected.row->type, expected.type) << expected.id;
    EXPECT_EQ(expected.row->limit1, expected.limit1) << expected.id;
    EXPECT_EQ(expected.row->limit2, expected.limit2) << expected.id;
    EXPECT_EQ(expected.row->flags, expected.flags) << expected.id;
    if (expected.key == nullptr)
      EXPECT_EQ(expected.row->key, nullptr);
    else
      EXPECT_STREQ(expected.row->key, expected.key);
  }
}

TEST_F(SettingsTables, OutputRowsCarryTheirReadFlags) {
  int flagged = 0;
  for (const ATLAS_LINE& row : output_settings_lines) flagged += row.flags != 0;
  EXPECT_GT(flagged, 0);
  for (const ATLAS_LINE& row : output_settings_lines) {
    if (row.key != nullptr && strcmp(row.key, "docreader wrap") == 0) {
      EXPECT_EQ(row.flags, 1u);
    }
  }
}

TEST_F(SettingsTables, LabelScanRowsRunInFourIdBlocksWithGroupNames) {
  const struct {
    int row;
    WORD id;
    const char* key;
  } cases[] = {{0, 2037, "label_dom[DOM_EDIT] AREA_CHECKBOX"},
               {1, 2038, nullptr},
               {543, 2580, nullptr},
               {544, 2625, "label_dom[DOM_MSAAEVENTS] AREA_CHECKBOX"},
               {611, 2692, nullptr},
               {612, 2750, "label_dom[DOM_PIE] AREA_CHECKBOX"},
               {680, 2837, "label_dom[DOM_FF] AREA_CHECKBOX"},
               {744, 2901, "label_dom[DOM_FF] AREA_LISTBOX or AREA_CONTROL + STATE_SPIN"},
               {747, 2904, nullptr}};
  for (const auto& expected : cases) {
    const ATLAS_LINE& row = label_dom_lines[expected.row];
    EXPECT_EQ(row.id, expected.id) << expected.row;
    EXPECT_EQ(row.type, 40);
    EXPECT_EQ(row.offset, expected.row * 40);
    if (expected.key == nullptr)
      EXPECT_EQ(row.key, nullptr) << expected.row;
    else
      EXPECT_STREQ(row.key, expected.key);
  }
  EXPECT_STREQ(label_dom_lines[7 * 4].key, "label_dom[DOM_EDIT] AREA_TRACKBAR vert");
}

TEST(SettingsDefaults, NewRecordsStartWithTheirDefaults) {
  const OutputSettings& output = output_settings_defaults;
  EXPECT_EQ(output.text_attrs_low_word, 0x8000);
  EXPECT_EQ(output.text_punc, 3);
  EXPECT_EQ(output.verbosity_scheme, 3);
  EXPECT_EQ(output.mouse_frame[0], 50);
  EXPECT_EQ(output.mouse_frame[4], 0);
  EXPECT_EQ(output.window_rect[2], 140);
  EXPECT_EQ(std::u16string(output.lineview_font), u"Arial");
  EXPECT_EQ(std::u16string(output.docreader_font), u"Arial");
  EXPECT_EQ(output.docreader_speed, 0xFFFFFFFFu);
  EXPECT_EQ(hookarea_defaults.br[2], 70);
  EXPECT_EQ(hookarea_defaults.flags, 0x101Au);
  EXPECT_EQ(hookarea_defaults.hook_name, nullptr);
  EXPECT_EQ(colour_scheme_defaults.flags, 0x4000u);
  EXPECT_EQ(detectfiltercp_defaults.action, 1);
  EXPECT_EQ(global_settings_defaults.delim_show_8, 2);
  EXPECT_EQ(global_settings_defaults.sayro_command_timeout, 4);
}

}  // namespace
