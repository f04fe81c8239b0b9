// How rule targets and virtual objects are stored in map files: their field tables, for
// writing a rule and for the map reader.
#pragma once

#include "det_rule.h"
#include "tagged_files.h"

constexpr WORD RULE_DESC_FIELD = 1281;
constexpr WORD TARGET_FILTER_INDEX_FIELD = 1618;

constexpr int DETRULETARGET_LINES = 59;
constexpr int VIRTUALOBJECT_LINES = 2;
extern ATLAS_LINE detruletarget_lines[DETRULETARGET_LINES];
extern ATLAS_LINE virtualobject_lines[VIRTUALOBJECT_LINES];
