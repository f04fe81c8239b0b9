// A detection record: one thing a detector found (a window or a shape), from which areas are
// made. Records form one tree per detector and situation and live as long as it; the window
// and shape records derive from this base.
#pragma once

#include <windows.h>

#include "area_types.h"
#include "list2.h"
#include "location.h"
#include "tree2.h"

class Area;
class Applic;
class ApplicProcess;
class DetRule;
class DetRuleTarget;
class Detect_Atlas;

// The values an area takes from its record, copied whole between records.
struct DETINFO_VALUES {
  DWORD value_struct[7];
  DWORD copy_byte;
  WCHAR* label;
  BYTE states[AREA_STATES];
  BYTE filler;
};
static_assert(sizeof(DETINFO_VALUES) == 68);

// Record flags.
enum DETINFO_FLAG : DWORD {
  DETINFO_SEARCH_HIDDEN = 0x80000,  // children are searched although it is not visible
  DETINFO_UNTRAINED_GRAPHIC = 0x200000,
};

// Match states.
enum MATCH_STATE : WORD {
  MATCH_RULE_FOUND = 2,
  MATCH_AREA_MADE = 4,
  MATCH_WITHOUT_RULES = 8,
  MATCH_HANDED_OVER = 16,
  MATCH_TARGET_REMEMBERED = 0x4000,
  MATCH_PER_MAP_RULE = 0x8000,
};

// Why a record made no area, or lost.
enum DETINFO_REASON : WORD {
  REASON_NOTHING_LEFT = 1,
  REASON_CHILD_NOT_ADMITTED = 2,
  REASON_NOT_ADMITTING_CHILD = 3,
  REASON_PARENT_HAS_CHILDREN = 4,
  REASON_PARENT_MORE_CONFIDENT = 5,
  REASON_EQUAL_LATER = 6,
  REASON_EQUAL_EARLIER = 7,
  REASON_LESS_CONFIDENT_EARLIER = 8,
  REASON_LESS_CONFIDENT_LATER = 9,
  REASON_HIGHER_TYPE_EARLIER = 10,
  REASON_HIGHER_TYPE_LATER = 11,
  REASON_NEARLY_INSIDE_LATER = 12,
  REASON_NEARLY_INSIDE_EARLIER = 13,
  REASON_LOWER_EARLIER = 14,
  REASON_LOWER_LATER = 15,
  REASON_SHARED_PART_LATER = 16,
  REASON_SHARED_PART_EARLIER = 17,
  REASON_DUPLICATE = 18,
  REASON_PARENT_GAVE_WAY = 19,
  REASON_EMPTY_TEXT = 20,
  REASON_NO_TARGET_AT_LEVEL = 21,
  REASON_PER_MAP_RULE = 22,
  REASON_TYPE_NOT_ALLOWED = 23,
  REASON_MERGED_LATER = 24,
  REASON_MERGED_EARLIER = 25,
  REASON_MERGED_OVERLAP_LATER = 26,
  REASON_MERGED_OVERLAP_EARLIER = 27,
  REASON_AREA_MADE = 0xFFFF,
};

class DETINFO : public Tree2 {
 public:
  // Under `parent` (null: a root), taking its inherited word; map count from the parent, else
  // the one given.
  DETINFO(DETINFO* parent, DWORD map_count);
  // Deletes the pending area, frees both locations' regions, drops the process entry and the
  // label.
  ~DETINFO() override;
  DETINFO(const DETINFO&) = delete;
  DETINFO& operator=(const DETINFO&) = delete;

  virtual void stream(void* out);
  virtual DWORD detector() = 0;
  virtual AREA_TYPE default_area_type() = 0;
  virtual void make_area(Area* parent, DetRuleTarget* target) = 0;
  virtual void match_rules() = 0;
  virtual int answer_zero();
  virtual int same_as_shape(DETINFO* other);
  virtual int same_as_window(DETINFO* other);
  virtual int same_as(DETINFO* other) = 0;
  virtual DetRule* rule_in_force() = 0;
  virtual DetRule* matched_rule() = 0;
  virtual DetRuleTarget* target() = 0;
  virtual DetRule* rule_for_area(Area* area) = 0;
  virtual void no_operation() = 0;
  virtual void reset_matching() = 0;

  // When the point lies in the location: the innermost records under it are appended to the
  // list (this one when no child holds it); 1. Otherwise 0.
  int Find(class DETINFO_LIST** head, class DETINFO_LIST** tail, const POINT* point);
  // Deletes the pending area and clears the inherited word.
  void delete_areas();

  DETINFO* parent_record() const { return static_cast<DETINFO*>(parent); }
  DETINFO* first_child_record() const { return static_cast<DETINFO*>(first_child); }
  DETINFO* next_record() const { return static_cast<DETINFO*>(next); }

  location loc = {};
  location visible_loc = {};
  DWORD visibility = 1;
  DETINFO_VALUES values = {{0xFE000000, 0, 0, 0, 0, 0, 0}, 0, nullptr, {}, 0};
  DWORD flags = 0;
  DWORD inherited = 0;
  WORD match_state = 0;
  WORD reason = 0;
  DETINFO* winner = nullptr;
  Detect_Atlas* map = nullptr;
  ApplicProcess* process = nullptr;
  Area* pending_area = nullptr;
  DetRuleTarget* target_in_force = nullptr;
  DWORD map_count = 0;
  Detect_Atlas* area_rule_map = nullptr;
  DWORD detector_words[2] = {};
};

// A node of the result list of DETINFO::Find.
class DETINFO_LIST : public List2 {
 public:
  DETINFO_LIST(List2** head, List2** tail, DETINFO* record) : List2(head, tail), record(record) {}
  DETINFO* record;
};
// Frees every node of a result list; both variables end null.
void free_detinfo_list(DETINFO_LIST** head, DETINFO_LIST** tail);

// Taking and dropping a counted use of an application's process entry: the application
// list's own unless another is installed (null: the list's own).
struct PROCESS_ENTRY_REFERENCES {
  void (*hold)(ApplicProcess* entry);
  void (*release)(ApplicProcess* entry);
  // The application under which the entry's windows are detected.
  Applic* (*application)(ApplicProcess* entry);
};
void set_process_entry_references(const PROCESS_ENTRY_REFERENCES* references);
void hold_process_entry(ApplicProcess* entry);
Applic* application_of_entry(ApplicProcess* entry);
