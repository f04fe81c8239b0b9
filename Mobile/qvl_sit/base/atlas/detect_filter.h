// A detection filter: how areas of one type are treated in a detection map, which detectors
// may make areas inside them and of which types, their label bits and colours, with the
// filter's own actions and focus rules. Areas hold their filter open; a filter deleted while
// open is detached from its map and freed by its last user.
#pragma once

#include <stddef.h>
#include <windows.h>

#include "area_types.h"
#include "class_pools.h"
#include "list2.h"
#include "list3.h"
#include "mstring.h"
#include "tagged_files.h"

class Detect_Atlas;
class FocusRule;
class Action;

// The filter's record; its field table has 19 rows.
struct DETECTFILTERCP {
  DWORD type;      // the area type
  DWORD detector;  // bits: 1 window, 2 accessibility, 4 shape, 8 document, 16 area
  TYPE_FILTER filt[DETECTOR_KINDS];  // the types each detector may make inside
  DWORD label;
  DWORD flags;
  BYTE normal_colours_use_parent;
  BYTE padding[3];
  COLOUR_RULE colour_rule;  // the count never exceeds the words of the array
  DWORD dom;
};
static_assert(sizeof(DETECTFILTERCP) == 72);
static_assert(offsetof(DETECTFILTERCP, label) == 48 && offsetof(DETECTFILTERCP, dom) == 68);

extern const DETECTFILTERCP DETECTFILTERCP_defaults;
extern ATLAS_LINE detectfiltercp_lines[19];

// Record equality: the colour arrays by their words (their pointers ignored).
int compare_filter_records(const DETECTFILTERCP* a, const DETECTFILTERCP* b);

constexpr DWORD DETECTOR_DOM_BIT = 8;
constexpr DWORD DETECTOR_AREA_BIT = 16;
constexpr DWORD FILTER_FLAG_DOM = 4;

class DetectFilter : public List3, public ClassPooled<DetectFilter, POOL_DETECTFILTER> {
 public:
  // Defaults, appended to the map's filters (null map: in no list).
  explicit DetectFilter(Detect_Atlas* map);
  // For a type: its label from the type table, the types restricted, then the name.
  DetectFilter(AREA_TYPE type, const WCHAR* name, Detect_Atlas* map);
  // A copy of `other`, appended to the map's filters.
  DetectFilter(const DetectFilter* other, Detect_Atlas* map);
  ~DetectFilter() override;
  DetectFilter(const DetectFilter&) = delete;
  DetectFilter& operator=(const DetectFilter&) = delete;

  DetectFilter* copy(Detect_Atlas* map) const;
  // Index, record, name, actions and focus rules from the other (the colours copied).
  void Overwrite(const DetectFilter* other);
  // One more user; returns the filter.
  DetectFilter* Open();
  // The next or previous filter of the list with the same type.
  DetectFilter* NextType() const;
  DetectFilter* PrevType() const;
  // The first own focus rule that `rule` finds equal.
  FocusRule* find_FocusRule(FocusRule* rule) const;
  // 1 when records, names, focus rules and actions are equal; null equals only null.
  int compare(const DetectFilter* other) const;
  // Narrows the detectors' type sets to what the type allows.
  void restrict_types();
  // 1 when the document detector may work inside and the filter's document kind is one that
  // is wrapped (kinds 0 and 9); invalid_dom: the document bit without such a kind.
  int is_dom() const;
  int invalid_dom() const;

  DetectFilter* next_filter() const { return static_cast<DetectFilter*>(next); }
  Action* first_action() const;
  FocusRule* first_focus_rule() const;

  Detect_Atlas* map = nullptr;  // null once detached
  DWORD index = 0;              // 1-based within the map; 0: not numbered yet
  WCHAR* name = nullptr;
  DWORD use_count = 0;
  DETECTFILTERCP record;
  List2* actions_head = nullptr;
  List2* actions_tail = nullptr;
  LIST3 focus_rules = {nullptr, nullptr};

 private:
  void delete_contents();
  void free_colours();
};

// One user less; a detached filter is freed at its last close. The pointer is cleared.
void close_filter(DetectFilter** filter);
// Takes the filter from its map; an open filter lives on detached until its last close.
void delete_filter(DetectFilter* filter);
