// What the label analysis and the vertical-group scan work with: the runs (controls and
// candidate label lines), the groups of the scan, the scoring of a line for a control under a
// rule, and the assignment of labels. Runs and groups live only during one analysis.
#pragma once

#include <windows.h>

#include "class_pools.h"
#include "label_info.h"
#include "list2.h"
#include "osm_list.h"

class Area;
class Situation;

constexpr long LABEL_NO_MATCH = 0x7FFFFFFF;

enum LAYOUT_ROLE : DWORD {
  RUN_CONTROL = 0,    // a control to be labelled
  RUN_CHECKABLE = 1,  // a check box or radio button
  RUN_CANDIDATE = 2,  // a candidate label line; in the vertical-group scan a continuation
};

// Where the rules of a run come from (bits 0-1 of the pass word).
enum LABEL_PASS : DWORD {
  PASS_MAP_RULES = 0,      // the map's rules; labelled-control links and IsLbl are written
  PASS_ELEMENT_RULES = 1,  // the reader's element rules
  PASS_GET_LABEL = 2,      // the built-in rule of Area::get_label
};

class LayoutRun : public OsmList, public ClassPooled<LayoutRun, POOL_LAYOUTRUN> {
 public:
  // Linked after `after` (first with none) in the list held in *head.
  LayoutRun(OsmList** head, OsmList* after, DWORD role, Area* area, DWORD pass);
  LayoutRun* next_run() const { return static_cast<LayoutRun*>(next); }

  DWORD role;
  Area* area;
  const RECT* extent;  // the area's bounds in link order 1
  long score = LABEL_NO_MATCH;
  LayoutRun* partner = nullptr;  // candidate: the control it labels; group run: next of chain
  long assigned = 0;             // candidate: 1 while it labels a control; group run: its kind
  DWORD pass;
};

// The extent of an area in link order 1: the bounds of its object when it starts one, else
// its location.
const RECT* order1_extent(Area* area);
// 1 when the area starts an object (a column block) in link order 1.
int starts_order1_object(const Area* area);

// A scored rule: the score (LABEL_NO_MATCH: none), the rule, its raw distance and index.
struct LABEL_SCORE {
  long score = LABEL_NO_MATCH;
  const label_info* rule = nullptr;
  long distance = 0;
  int index = 0;
};

// The score of the line for the control under the rule; the raw distance (the distances whose
// weight is 0) in *distance. `mirrored`: the control reads right to left (flags2 0x200).
long score_label_rule(const label_info& rule, const RECT& line, const RECT& control,
                      bool mirrored, bool ends_with_colon, long* distance);
// The four rules of the run's control: by the pass word's source and the control's label kind;
// null when the control has no kind or no map.
const label_info* label_rules_for(const LayoutRun* control);
// The label kind of an area (-1: none), and the built-in element rules of a kind.
int label_kind_of(const Area* area);
const label_info* element_label_rules(int kind);
// The built-in one-rule sets of Area::get_label (kinds 0..3).
const label_info* get_label_rules(int kind);
// The rule set Area::get_label puts in force for pass word 2 during its call (null: none).
void set_get_label_rules(const label_info* rules);
// The best rule of the control's set for the candidate in the given pass (0 or 1).
LABEL_SCORE best_label_rule(const LayoutRun* control, const LayoutRun* candidate, int pass);

// The assignment of a label to a control run among the candidates of the list (head) in one
// pass; repeated for a control that loses its label.
void assign_label(LayoutRun* control, OsmList** candidates, int pass);
// The first-pass assignment of a check box or radio button.
void assign_checkable(LayoutRun* control, OsmList** candidates);
// Releases every run of the list.
void release_runs(OsmList** head);
// Turns a list of the vertical-group scan into a group container below `owner`, or grows the
// container given: mode 0 takes runs of one type level, mode 1 every run; side 0 from the
// tail, 1 from the head. The container; null when none was made.
struct VGROUP_LIST;
Area* group_container(Area* container, VGROUP_LIST& list, int side, Area* owner, int mode);

// The label link of a side (1: labels before, 0: labels after).
Area*& label_link(Area* area, int side);
inline int rule_side(const label_info* rule) { return (rule->flags & LABEL_BEFORE) != 0 ? 1 : 0; }

// The vertical-group kind of an area (-1: none), and the four scan bits of a kind from the map
// of the area's application (0 for no kind).
int vgroup_kind_of(const Area* area);
DWORD vgroup_scan_bits(const Area* area, int kind);

// The vertical-group scan of an area with the candidates left by the label passes.
void vertical_groups(Area* area, Situation* situation, OsmList** candidates);

// One list of runs of a vertical group.
struct VGROUP_LIST {
  OsmList* head;  // the runs' list head
  LayoutRun* tail;
  DWORD flags;      // the direction bits gained; VGROUP_LIST_MADE once made into a container
  DWORD collected;  // the low four bits of the scan words of its runs
  RECT bounds;
};
constexpr DWORD VGROUP_LIST_MADE = 0x10000;
constexpr int VGROUP_LISTS = 5;  // lists 1, 2, 4, 8 and the list of other columns

// A heading of the vertical-group scan (or the closing group of the area).
class LayoutGroup : public List2, public ClassPooled<LayoutGroup, POOL_LAYOUTGROUP> {
 public:
  LayoutGroup(List2** head, List2** tail, Area* area, DWORD word);
  LayoutGroup* next_group() const { return static_cast<LayoutGroup*>(next); }

  Area* area;
  DWORD word;
  const RECT* rectangle;
  VGROUP_LIST lists[VGROUP_LISTS] = {};
  DWORD done = 0;
  DWORD mode = 0;
  LayoutGroup* made_next = nullptr;  // the next group in the order the groups were made
};
