// The reader's settings field tables: one row per field of each stored record, with its id,
// width, limits, read flags and dump name. setup_settings_tables computes the offsets once at
// start-up; the rule, edit-log, action and operation tables are copies of the library's.
// The tables live in namespace `sayro` so that the copies stand beside the library's own.
#pragma once

#include <windows.h>

#include "field_row_index.h"
#include "settings_records.h"
#include "tagged_files.h"

namespace sayro {

constexpr int GLOBAL_SETTINGS_ROWS = 77;
constexpr int OUTPUT_SETTINGS_ROWS = 236;
constexpr int LABEL_DOCUMENT_KINDS = 11;
constexpr int LABEL_CONTROL_KINDS = 17;
constexpr int LABEL_RULES = 4;
constexpr int LABEL_DOM_ROWS = LABEL_DOCUMENT_KINDS * LABEL_CONTROL_KINDS * LABEL_RULES;

extern ATLAS_LINE global_settings_lines[GLOBAL_SETTINGS_ROWS];
extern ATLAS_LINE current_device_lines[2];
extern ATLAS_LINE output_settings_lines[OUTPUT_SETTINGS_ROWS];
extern ATLAS_LINE colour_scheme_lines[15];
extern ATLAS_LINE label_dom_lines[LABEL_DOM_ROWS];
extern ATLAS_LINE synth_ucp_lines[5];
extern ATLAS_LINE synth_scp_lines[4];
extern ATLAS_LINE braille_ucp_lines[2];
extern ATLAS_LINE braille_scp_lines[9];
extern ATLAS_LINE detectfiltercp_lines[5];
extern ATLAS_LINE simplegui_lines[2];
extern ATLAS_LINE maprule_lines[4];
extern ATLAS_LINE hookarea_lines[8];
extern ATLAS_LINE atlas_guid_lines[1];
extern ATLAS_LINE char_attribute_lines[30];
// Copies of the library's tables, filled by setup_settings_tables.
extern ATLAS_LINE atlasrule_lines[19];
extern ATLAS_LINE atlaslog_lines[8];
extern ATLAS_LINE action_lines[2];
extern ATLAS_LINE operation_lines[6];
extern ATLAS_LINE multioperation_lines[2];
extern ATLAS_LINE textfilter_lines[18];
extern ATLAS_LINE operation_marker_lines[8];
extern ATLAS_LINE operation_move_lines[9];
extern ATLAS_LINE condition_lines[5];
extern ATLAS_LINE wait_lines[4];

// Indexes of the tables that every field of a settings file passes through, built by
// setup_settings_tables.
extern FieldRowIndex global_settings_index;
extern FieldRowIndex label_dom_index;
extern FieldRowIndex output_settings_index;

// One table and its row count, for the code that walks every table.
struct SETTINGS_TABLE {
  ATLAS_LINE* lines;
  int rows;
  const char* name;
};
extern const SETTINGS_TABLE settings_tables[];
extern const int settings_table_count;

// The defaults of new records.
extern const GlobalSettings global_settings_defaults;
// Writable: the readers of old files store their map-level fields here.
extern OutputSettings output_settings_defaults;
extern const ColourScheme colour_scheme_defaults;
extern const HOOKAREA_RECORD hookarea_defaults;
extern const DETECTFILTER_BINDING detectfiltercp_defaults;
extern const SYNTH_UCP_RECORD synth_ucp_defaults;
extern const SYNTH_SCP_RECORD synth_scp_defaults;
extern const BRAILLE_UCP_RECORD braille_ucp_defaults;
extern const BRAILLE_SCP_RECORD braille_scp_defaults;

// Document kind names of the label-scan rules, as their dump names give them.
extern const char* const label_document_kinds[LABEL_DOCUMENT_KINDS];

}  // namespace sayro

// Copies the library's tables, builds the label-scan rows and computes every offset; later
// calls change nothing.
void setup_settings_tables();
