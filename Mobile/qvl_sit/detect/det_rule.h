// The records of detection rules that building areas reads: a rule and its targets. A target
// says which filter (and so which area type) an area takes, with its confidence, states,
// texts, actions and help. The rules' matching, copying and storing come with the rule
// classes; these are the records they share.
#pragma once

#include <windows.h>

#include "area_types.h"
#include "class_pools.h"
#include "list3.h"

class Detect_Atlas;
class DetectFilter;
struct VirtualObject;

// Target flags.
enum TARGET_FLAG : DWORD {
  TARGET_TEXT_SOURCE = 7,  // 1 window title, 2 the second label, 4 the prompt
  TARGET_TEXT_IS_LABEL = 0x8,
  TARGET_MERGEABLE = 0x10,
  TARGET_FLAGS2_400000 = 0x20,
  TARGET_FLAGS2_80000000 = 0x40,
  TARGET_FLAGS2_800 = 0x80,
  TARGET_VERBOSE = 0x100,
};
constexpr DWORD TEXT_SOURCE_TITLE = 1;
constexpr DWORD TEXT_SOURCE_LABEL = 2;
constexpr DWORD TEXT_SOURCE_PROMPT = 4;
// Prompt numbers below this are rule prompts.
constexpr DWORD TARGET_PROMPTS = 399;

// A state byte of 255 keeps the detected state.
constexpr BYTE TARGET_KEEP_STATE = 255;

struct DETRULETARGET {
  DWORD context_mask;
  DWORD context_value;
  DWORD context2_mask;
  DWORD context2_value;
  DWORD confidence;
  DWORD value_struct[7];
  BYTE copy_detinfo;
  WCHAR* label;
  BYTE states[AREA_STATES];
  DWORD context;
  WCHAR* text_label;  // the second label: the area's text for text source 2
  WCHAR* tag;
  DWORD prompt_id;
  VirtualObject* virtual_object;
  DWORD flags;
  DWORD monitor_action;
  DWORD braille_hook_action;
  WCHAR* help;
  long help_prompt_offset;
  WCHAR* function;
  WCHAR* verbose_scripts;
};

// A rule rectangle: relative to a parent, on a scale, with a conversion mode.
struct TEST_RECT {
  short left, top, right, bottom;
  WORD scale_width, scale_height;
  BYTE mode;
  BYTE size_flag;
};

// A virtual object of a target: its rule rectangle and its repeat byte (bit 0 repeats it
// sideways, bit 1 up and down).
struct VirtualObject {
  TEST_RECT rectangle;
  DWORD repeat;
};

// The defaults of a target: confidence 50, the colour word 0xFE000000, the detected values
// taken, every state kept, the window title as text, help from its text; no strings.
void set_target_defaults(DETRULETARGET* record);
// 1 when two records agree in every field the area takes: contexts (a value only under a
// non-zero mask), confidence, values, states, the texts as texts, help and flags. The monitor
// and Braille actions, the prompt and the virtual object are not compared.
int same_target_record(const DETRULETARGET* a, const DETRULETARGET* b);

class DetRuleTarget : public List3, public ClassPooled<DetRuleTarget, POOL_DETRULETARGET> {
 public:
  // The defaults, no filter, last in the rule's target list (null: in no list).
  explicit DetRuleTarget(LIST3* targets);
  // Deletes the strings and the virtual object and closes the filter.
  ~DetRuleTarget() override;
  DetRuleTarget(const DetRuleTarget&) = delete;
  DetRuleTarget& operator=(const DetRuleTarget&) = delete;

  // Takes the whole record of `source`, duplicating its strings and its virtual object (the
  // filter is left alone).
  void copy_record(const DETRULETARGET* source);
  // 1 when the filters are equal and the records agree (same_target_record).
  int compare(const DetRuleTarget* other) const;
  DetRuleTarget* next_target() const { return static_cast<DetRuleTarget*>(next); }

  DETRULETARGET record = {};
  DetectFilter* filter = nullptr;
};

class DETINFO;

// Construction flags of the rules.
enum RULE_CONSTRUCTION : DWORD {
  RULE_NOT_LISTED = 1,     // not put in the list; Overwrite is given no map
  RULE_NO_TARGET = 2,      // no default target
  RULE_DEFAULTS_ONLY = 4,  // the default values only: no patterns, no free shape kind
};

class DetRule : public List3 {
 public:
  // In `list` (null: none), no map, no targets.
  explicit DetRule(LIST3* list) : List3(list) {}
  // In `list` unless RULE_NOT_LISTED; unless RULE_NO_TARGET one default target whose filter is
  // the map's default filter of the record's default area type, without a record of
  // APPLICATION (GRAPHIC in a graphic map or the map of untrained graphics).
  DetRule(Detect_Atlas* owner, LIST3* list, DWORD flags, DETINFO* record = nullptr);
  // Deletes the description and destroys the targets.
  ~DetRule() override;
  DetRule(const DetRule&) = delete;
  DetRule& operator=(const DetRule&) = delete;

  // Takes other's description and copies of its targets. With a map, its filters without an
  // index are numbered first and each copied target takes the map's equal filter, or a copy of
  // the filter added to the map; without one the targets share other's filters.
  void Overwrite(const DetRule* other, Detect_Atlas* owner);
  // 1 when the descriptions are equal as texts and the targets pairwise, with equal counts.
  int compare_base(const DetRule* other) const;
  void destroy_targets();

  DetRuleTarget* first_target() const { return static_cast<DetRuleTarget*>(targets.first); }

  WCHAR* desc = nullptr;
  LIST3 targets = {nullptr, nullptr};
  Detect_Atlas* map = nullptr;
  // FIXME: the rule classes (window, shape, graphic, situation rules), their storing in map
  // files and their matching come with the rest of the detection rules.
};
