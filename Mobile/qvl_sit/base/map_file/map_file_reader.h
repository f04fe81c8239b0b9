// The state of one map file read: the open sections and the current object of each kind that
// fields and nested sections go to. A current object is the last one opened of its kind and
// is forgotten when its section closes, so that a field after the section never reaches it.
#pragma once

#include <windows.h>

class Action;
class Action_keytest;
class Atlas;
class AtlasLog;
class AtlasRule;
class DetRule;
class DetRuleTarget;
class Detect_Atlas;
class DetectFilter;
class FocusRule;
class ObjRule;
class Operation;
class SitDetRule;
class TEST_MSTRING;
class WinDetChildRule;
class WinDetRule;
struct ATLAS_LINE;
struct TEST_MCHAR;
struct VirtualObject;

// Sections nested deeper than this are skipped whole.
constexpr int MAP_READER_DEPTH = 10;

struct MAP_READER {
  void* file;
  const WCHAR* file_name;  // the name the new map gets
  DWORD kinds;
  int from_defaults;
  Atlas* existing;
  Detect_Atlas* map;
  WORD map_section;  // the section that opened the map
  DWORD compatibility;
  WORD stack[MAP_READER_DEPTH];
  int depth;
  int skipped_deep;   // sections skipped because the stack was full
  bool abandoned;     // not newer than the existing map
  bool map_closed;    // the map section ended with its end mark
  bool narrow_class_read;
  bool wide_class_read;
  int context_index;  // the index read for the next context name; -1 none
  DWORD colour_words; // the words of the current filter's colour rule
  // The current objects.
  DetectFilter* filter;
  DetRule* rule;
  WinDetRule* window_rule;
  WinDetChildRule* child_rule;
  DetRule* shape_rule;    // a ShapeDetRule
  DetRule* graphic_rule;  // a GraphicDetRule
  SitDetRule* sit_rule;
  ObjRule* obj_rule;
  DetRuleTarget* target;
  VirtualObject* virtual_object;
  TEST_MSTRING* pattern;
  TEST_MCHAR* pattern_char;
  Action* action;
  Action_keytest* keytest;
  Operation* operation;
  FocusRule* focus_rule;
  void* focus_record;  // the family record of the current focus rule, with its table
  ATLAS_LINE* focus_lines;
  int focus_line_count;
  AtlasRule* atlas_rule;
  AtlasLog* log_entry;
};

// Sections (map_file_sections.cpp): 1 when the section was accepted and opened.
int open_map_section(MAP_READER* reader, WORD id);
void close_map_section(MAP_READER* reader, WORD id);
// Fields (map_file_fields.cpp): stores or skips the value of the field just read.
void read_map_field(MAP_READER* reader, WORD id);
// Patterns (map_pattern_sections.cpp): opening a pattern or a pattern character, and their
// fields with the older forms; false when the field is not theirs.
bool open_pattern(MAP_READER* reader);
bool open_pattern_char(MAP_READER* reader);
bool read_old_pattern_field(MAP_READER* reader, WORD id);
bool read_pattern_field(MAP_READER* reader, WORD id);
// Completing a detection map when its section closes (map_completion.cpp).
void complete_detect_atlas(MAP_READER* reader);
// Window rules (map_window_rules.cpp).
bool open_window_rule(MAP_READER* reader);
bool open_child_rule(MAP_READER* reader);
void close_window_rule(MAP_READER* reader);
void close_child_rule(MAP_READER* reader);
// The 8-bit names and the record's and flags' fields; false when the field is not theirs.
bool read_narrow_window_text(MAP_READER* reader, WORD id);
bool read_window_rule_field(MAP_READER* reader, WORD id);
// The level test when the rule's section closes: 1 to keep it.
int window_rule_level_allowed(const WinDetRule* rule);
// The current rule is forgotten when it is `rule`.
void forget_rule(MAP_READER* reader, const DetRule* rule);
// The level bits of the filter's area type (map_completion.cpp).
DWORD filter_level_bits(const DetectFilter* filter);

// The dump's lines of the reader (map_file_dump.cpp); nothing while no dump is written.
void dump_section_line(WORD id, int depth);
void dump_section_skipped(int depth);
void dump_field_skipped(WORD id);
void dump_action_read(const Action* action);
void dump_focus_rule_read(const FocusRule* rule);
