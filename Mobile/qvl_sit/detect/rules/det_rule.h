// The base of the detection rules and their targets. A target says which filter (and so which
// area type) an area takes, with its confidence, states, texts, actions and help. Every rule
// family answers the same virtual operations: its type, storing in a map file, copying into a
// map, comparison with a rule of any family (double dispatch) and its thumbnail.
#pragma once

#include <windows.h>

#include "area_types.h"
#include "class_pools.h"
#include "list3.h"

class Detect_Atlas;
class DetectFilter;
class WinDetRule;
class ShapeDetRule;
class GraphicDetRule;
struct VirtualObject;
struct DETRULETARGET;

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
// sideways, bit 1 up and down). System allocator; owned by its target.
struct VirtualObject {
  // The defaults (edges 100, scale 800 x 600, proportional), attached to `target` (null: none),
  // whose previous virtual object is freed.
  explicit VirtualObject(DETRULETARGET* target);
  VirtualObject(const VirtualObject&) = default;
  VirtualObject& operator=(const VirtualObject&) = default;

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

// Rule types (rule_type).
enum RULE_TYPE : DWORD {
  RULE_TYPE_WINDOW = 0,
  RULE_TYPE_SHAPE = 2,  // shape and graphic rules
  RULE_TYPE_SITUATION = 4,
};

// The bytes of a graphic rule's thumbnail.
constexpr int RULE_THUMBNAIL_BYTES = 128;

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

  // RULE_TYPE_WINDOW, RULE_TYPE_SHAPE (shape and graphic rules) or RULE_TYPE_SITUATION.
  virtual DWORD rule_type() const = 0;
  // Writes the rule's section of a map file: the common part (save_DetRule), then the
  // family's own fields and parts.
  virtual void Save(void* file) const = 0;
  // A new rule of the same family, a copy of this one, belonging to `owner` and appended to
  // its list of the family unless RULE_NOT_LISTED; null when memory is out.
  virtual DetRule* copy(Detect_Atlas* owner, DWORD flags) const = 0;
  // The typed comparisons: 1 when `other` equals this rule. A family answers only for its own
  // class; the base answers 0, so rules of different families are never equal.
  virtual int compare(const GraphicDetRule* other) const;
  virtual int compare(const ShapeDetRule* other) const;
  virtual int compare(const WinDetRule* other) const;
  // The common comparison: calls `other`'s typed comparison for this rule's class with this
  // rule.
  virtual int compare(const DetRule* other) const = 0;
  // The graphic rule's thumbnail (RULE_THUMBNAIL_BYTES); null for the other families.
  virtual const BYTE* thumbnail() const { return nullptr; }

  WCHAR* desc = nullptr;
  LIST3 targets = {nullptr, nullptr};
  Detect_Atlas* map = nullptr;
};

// The head of `owner`'s rule list of a family (kind RULE_TYPE_WINDOW, RULE_TYPE_SHAPE with
// `graphic` choosing the graphic rules, RULE_TYPE_SITUATION); null for another kind or no map.
LIST3* map_rule_list(Detect_Atlas* owner, DWORD kind, int graphic);

// Under detect_lock: a map without window rules and without a base map gets the three built-in
// window rules (top windows, owned top windows, captioned child windows of any class and
// title, kind "General Window"), described by the reader's prompt 3829 or "Default Rule", each
// with one target on the map's default filter of its relation's area type.
void get_default_windetrules(Detect_Atlas* map);

// Map file sections of the parts all rules share.
constexpr WORD RULE_TARGET_SECTION = 30;
constexpr WORD VIRTUAL_OBJECT_SECTION = 37;
// The common part of a rule's section: its description, then one section per target.
void save_DetRule(void* file, const DetRule* rule);
// A target's section: its filter's index, its record, its virtual object's section.
void save_DetRuleTarget(void* file, const DetRuleTarget* target);
void save_VirtualObject(void* file, const VirtualObject* object);
