// Window rules and their child rules in a map file: opening them with the kind "General
// Window", their fields (the 8-bit names of older files widened), and on closing the kind's
// id mapped back and the rule's level tested against its first target's area type.
#include "heap_strings.h"
#include "map_file_reader.h"
#include "map_files.h"
#include "win_detrule.h"
#include "window_rule_search.h"

static_assert(MAP_SECTION_WINDETRULE == WIN_RULE_SECTION && MAP_SECTION_WINDETCHILDRULE == WIN_CHILD_RULE_SECTION);

namespace {

constexpr WORD WIDE_CLASS_FIELD = 2906;
constexpr DWORD LEVEL1_PASS = 2;  // the level bit of the pass of level 1 (SCREEN)
constexpr DWORD LEVEL2_PASS = 4;  // the pass of level 2 (the application-level types)

// The id that a window rule starts with: that of the kind "General Window".
DWORD general_window_id() {
  DWORD row = general_window_kind();
  return row < STYLE_SET_ROWS ? style_set_data[row].id : 0;
}

WIN_DETRULE* open_window_record(MAP_READER* reader) {
  return reader->child_rule != nullptr ? &reader->child_rule->record : &reader->window_rule->record;
}

DWORD kind_row_of_id(DWORD id) { return static_cast<DWORD>(find_style_set_by_id(id)); }

}  // namespace

bool open_window_rule(MAP_READER* reader) {
  LIST3* list = map_rule_list(reader->map, RULE_TYPE_WINDOW, 0);
  if (list == nullptr) return false;
  reader->window_rule = new WinDetRule(reader->map, list, RULE_NO_TARGET);
  if (reader->window_rule == nullptr) return false;
  reader->window_rule->record.style_set = general_window_id();
  reader->rule = reader->window_rule;
  return true;
}

bool open_child_rule(MAP_READER* reader) {
  if (reader->window_rule == nullptr) return false;
  reader->child_rule = new (std::nothrow) WinDetChildRule(&reader->window_rule->children);
  if (reader->child_rule == nullptr) return false;
  reader->child_rule->record.style_set = general_window_id();
  return true;
}

void close_window_rule(MAP_READER* reader) {
  WinDetRule* rule = reader->window_rule;
  reader->window_rule = nullptr;
  reader->child_rule = nullptr;
  if (rule == nullptr) return;
  forget_rule(reader, rule);
  rule->record.style_set = kind_row_of_id(rule->record.style_set);
  if (!window_rule_level_allowed(rule)) delete rule;
}

void close_child_rule(MAP_READER* reader) {
  if (reader->child_rule != nullptr)
    reader->child_rule->record.style_set = kind_row_of_id(reader->child_rule->record.style_set);
  reader->child_rule = nullptr;
}

bool read_narrow_window_text(MAP_READER* reader, WORD id) {
  const bool is_class = id == WIN_RULE_NARROW_CLASS_FIELD;
  if (!is_class && id != WIN_RULE_NARROW_TITLE_FIELD) return false;
  char* narrow = nullptr;
  ReadSectionData(reader->file, &narrow, field_narrow_string, 0, id, is_class ? "classname" : "windowtext");
  if (narrow != nullptr && narrow[0] != 0) {
    WIN_DETRULE* record = open_window_record(reader);
    WCHAR*& text = is_class ? record->classname : record->windowtextW;
    DeleteString(&text);
    text = expand_string(narrow, CP_ACP);
    if (is_class) reader->narrow_class_read = true;
  }
  DeleteString(&narrow);
  return true;
}

bool read_window_rule_field(MAP_READER* reader, WORD id) {
  if (ReadSetData(reader->file, id, win_detrule_lines, WIN_DETRULE_LINES, open_window_record(reader))) {
    if (id == WIDE_CLASS_FIELD) reader->wide_class_read = true;
    return true;
  }
  if (id != WIN_RULE_FLAGS_FIELD) return false;
  ReadSectionData(reader->file, &reader->window_rule->flags, sizeof reader->window_rule->flags, 0, id, "flags");
  return true;
}

// A rule without a target, or whose first target has no filter, is kept.
int window_rule_level_allowed(const WinDetRule* rule) {
  const DetRuleTarget* target = rule->first_target();
  if (target == nullptr || target->filter == nullptr) return 1;
  DWORD bits = filter_level_bits(target->filter);
  switch (rule->record.level) {
    case 0: return (bits & LEVEL1_PASS) != 0;
    case 1:
    case 2:
    case 4:
    case 5: return (bits & LEVEL2_PASS) != 0;
    default: return (bits & ~(LEVEL1_PASS | LEVEL2_PASS)) != 0;
  }
}
