// The start-up set-up of the settings tables: the copies of the library's tables, the rows of
// the label-scan rules and the offsets of every table.
#include <stdio.h>
#include <string.h>

#include "action.h"
#include "atlas_rule_fields.h"
#include "label_info.h"
#include "operation.h"
#include "settings_tables.h"

namespace {

using namespace sayro;

// The four blocks of field ids of the label-scan rules: first row, first id.
struct LABEL_ID_BLOCK {
  int first_row;
  WORD first_id;
};
constexpr LABEL_ID_BLOCK label_id_blocks[] = {{0, 2037}, {544, 2625}, {612, 2750}, {680, 2837}};

static_assert(LABEL_KINDS == LABEL_CONTROL_KINDS && sizeof(label_info) == 40);

constexpr size_t LABEL_KEY_SIZE = 96;
char label_dom_keys[LABEL_DOCUMENT_KINDS * LABEL_CONTROL_KINDS][LABEL_KEY_SIZE];

bool tables_set_up = false;

template <int rows>
void copy_table(ATLAS_LINE (&copy)[rows], const ATLAS_LINE (&library)[rows]) {
  memcpy(copy, library, sizeof(copy));
}

void copy_library_tables() {
  copy_table(atlasrule_lines, ::atlas_rule_lines);
  copy_table(atlaslog_lines, ::atlas_log_lines);
  copy_table(sayro::action_lines, ::action_lines);
  copy_table(sayro::operation_lines, ::operation_lines);
  copy_table(multioperation_lines, ::operation_multiple_lines);
  copy_table(textfilter_lines, ::operation_attribute_lines);
  copy_table(sayro::operation_marker_lines, ::operation_marker_lines);
  copy_table(operation_move_lines, ::operation_area_lines);
  copy_table(condition_lines, ::operation_keytest_lines);
  copy_table(wait_lines, ::operation_wait_lines);
}

WORD label_dom_id(int row) {
  int block = 0;
  while (block + 1 < static_cast<int>(sizeof(label_id_blocks) / sizeof(label_id_blocks[0])) &&
         row >= label_id_blocks[block + 1].first_row)
    ++block;
  return static_cast<WORD>(label_id_blocks[block].first_id + row - label_id_blocks[block].first_row);
}

// "label_dom[DOM_EDIT] AREA_CHECKBOX": the control kind's name is the library's key of the
// label kind without its prefix.
const char* label_dom_key(int group) {
  char* key = label_dom_keys[group];
  snprintf(key, LABEL_KEY_SIZE, "label_dom[%s] %s",
           label_document_kinds[group / LABEL_CONTROL_KINDS],
           label_kind_keys[group % LABEL_CONTROL_KINDS] + LABEL_KEY_PREFIX_LENGTH);
  return key;
}

void build_label_dom_lines() {
  for (int row = 0; row < LABEL_DOM_ROWS; ++row) {
    bool first_of_group = row % LABEL_RULES == 0;
    label_dom_lines[row] = {label_dom_id(row), 0, static_cast<int>(sizeof(label_info)), 0, 0,
                            -1, 0, 0, first_of_group ? label_dom_key(row / LABEL_RULES) : nullptr};
  }
}

void build_field_indexes() {
  global_settings_index.build(global_settings_lines, GLOBAL_SETTINGS_ROWS);
  label_dom_index.build(label_dom_lines, LABEL_DOM_ROWS);
  output_settings_index.build(output_settings_lines, OUTPUT_SETTINGS_ROWS);
}

}  // namespace

namespace sayro {
FieldRowIndex global_settings_index;
FieldRowIndex label_dom_index;
FieldRowIndex output_settings_index;
}  // namespace sayro

void setup_settings_tables() {
  if (tables_set_up) return;
  copy_library_tables();
  build_label_dom_lines();
  for (int table = 0; table < settings_table_count; ++table)
    SetupStructure(settings_tables[table].lines, settings_tables[table].rows);
  build_field_indexes();
  tables_set_up = true;
}
