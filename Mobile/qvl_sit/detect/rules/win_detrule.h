// The window part of a window rule: the patterns and style words a window must match, and the
// child rules that describe the window's children.
#pragma once

#include <windows.h>

#include "class_pools.h"
#include "list3.h"
#include "tagged_files.h"
#include "window_kinds.h"

class WININFO;

struct WIN_DETRULE {
  WCHAR* classname;    // class-name pattern
  WCHAR* windowtextW;  // title pattern
  STYLE_MASK_VALUE style[2];  // by STYLE_WORD
  DWORD level;         // the window's relation
  DWORD control_id;    // 0: any
  DWORD style_set;     // the window kind's row (its id in map files)
  DWORD flags;
};

// WIN_DETRULE flags: how the child rules are matched.
enum WIN_DETRULE_FLAG : DWORD {
  CHILD_RULES_REQUIRED = 1,    // the child rules must match the window's children
  CHILD_RULES_ANY_TITLE = 2,
  CHILD_RULES_ANY_CONTROL_ID = 4,
  CHILD_RULES_ANY_STYLE = 8,
};

// The defaults: patterns "*", a visible window (style 0x10000000), relation 3, any control,
// kind row 1, no child flags. The patterns are new strings the caller frees.
void set_win_detrule_defaults(WIN_DETRULE* rule);
// A record that matches `window` exactly: exact patterns of its class name and title, its
// relation and kind, and the style pairs of its kind under its styles (from the rule's own
// masks when `prepared`).
void set_win_detrule_from_window(WIN_DETRULE* rule, const WININFO* window, int prepared);
// Copies the record, duplicating the two patterns; `to` holds no patterns of its own.
void copy_win_detrule(WIN_DETRULE* to, const WIN_DETRULE* from);
// Frees the two patterns.
void free_win_detrule_patterns(WIN_DETRULE* rule);
// 1 when the patterns are equal as texts and the style pairs, relation, control id and kind
// are equal.
int same_win_detrule(const WIN_DETRULE* a, const WIN_DETRULE* b);

// Map file sections and fields of window rules.
constexpr WORD WIN_RULE_SECTION = 17;
constexpr WORD WIN_CHILD_RULE_SECTION = 57;
constexpr WORD WIN_RULE_FLAGS_FIELD = 1287;
constexpr WORD WIN_RULE_NARROW_TITLE_FIELD = 1283;
constexpr WORD WIN_RULE_NARROW_CLASS_FIELD = 1282;
// The WIN_DETRULE fields as map files store them (the kind as its id).
constexpr int WIN_DETRULE_LINES = 10;
extern ATLAS_LINE win_detrule_lines[WIN_DETRULE_LINES];
// Writes the 8-bit title and class name (when not empty) and the record with its kind row
// written as the kind's id.
void save_win_detrule(void* file, const WIN_DETRULE* rule);

// The window test of a rule, children aside: class and title, both style words, the relation
// and the control id (0 any). The kind is not tested: the map's rule search deals with it.
int win_detrule_matches(const WIN_DETRULE* rule, const WININFO* window);

// One child window a window rule expects (system allocator; owned by its rule's list).
class WinDetChildRule : public List3 {
 public:
  // The defaults, last in `list`.
  explicit WinDetChildRule(LIST3* list);
  // A copy of `copy`, last in `list`.
  WinDetChildRule(const WinDetChildRule* copy, LIST3* list);
  // A rule for the child record `child`, last in `list`.
  WinDetChildRule(const WININFO* child, LIST3* list);
  ~WinDetChildRule() override;

  void CopySetFrom(const WIN_DETRULE* from);
  int compare(const WinDetChildRule* other) const;
  // The child rule's section.
  void Save(void* file) const;
  // The child test under the parent rule's flags: class; the title unless CHILD_RULES_ANY_TITLE;
  // the normal style unless CHILD_RULES_ANY_STYLE; the relation; the control id unless it is 0
  // or CHILD_RULES_ANY_CONTROL_ID.
  int match(const WININFO* child, DWORD flags) const;
  WinDetChildRule* next_child_rule() const { return static_cast<WinDetChildRule*>(next); }

  WIN_DETRULE record = {};
};

// The record whose children a rule looks at: a copy's source record, else the record.
const WININFO* child_source(const WININFO* window);
// Destroys every child rule of the list.
void destroy_child_rules(LIST3* children);
// Destroys the child rules and makes one per child record of `window` (of its source record),
// in order.
void make_child_rules(LIST3* children, const WININFO* window);
// Copies the child rules of `from` into the emptied list `to`.
void copy_child_rules(LIST3* to, const LIST3* from);
// 1 when both lists have as many rules and each pair compares equal.
int same_child_rules(const LIST3* a, const LIST3* b);
// 1 when `flags` does not ask for the children; otherwise 1 exactly when the window (its
// source record) has as many children as there are child rules and each rule matches the child
// at its position.
int match_child_rules(const LIST3* children, const WININFO* window, DWORD flags);

#include "det_rule.h"

class WININFO;

// WinDetRule flags word.
constexpr DWORD WIN_RULE_KEEP_AMPERSANDS = 2;  // the title as the area's text keeps its "&"

// A window rule: which windows (class, title, styles, relation, control id, children) become
// which areas.
class WinDetRule : public DetRule, public ClassPooled<WinDetRule, POOL_WINDETRULE> {
 public:
  // The defaults with patterns "*" (no patterns with RULE_DEFAULTS_ONLY), in `list` unless
  // RULE_NOT_LISTED.
  WinDetRule(Detect_Atlas* owner, LIST3* list, DWORD flags);
  // A copy of `copy` (its targets' filters found or added in `owner` unless RULE_NOT_LISTED).
  WinDetRule(const WinDetRule* copy, Detect_Atlas* owner, LIST3* list, DWORD flags);
  // A rule that matches `window` exactly; its children too unless `prepared`.
  WinDetRule(const WININFO* window, Detect_Atlas* owner, LIST3* list, int prepared, DWORD flags);
  ~WinDetRule() override;

  DWORD rule_type() const override { return RULE_TYPE_WINDOW; }
  // The rule's section: the common part, the window part, the flags word, the child rules.
  void Save(void* file) const override;
  DetRule* copy(Detect_Atlas* owner, DWORD flags) const override;
  using DetRule::compare;
  // 1 when the common parts, the window parts, both flags words and the child rules agree.
  int compare(const WinDetRule* other) const override;
  int compare(const DetRule* other) const override { return other->compare(this); }
  void Overwrite(const WinDetRule* other, Detect_Atlas* owner);
  void CopyChildRules(const WinDetRule* other) { copy_child_rules(&children, &other->children); }
  void makechildren(const WININFO* window) { make_child_rules(&children, window); }
  int matchchildren(const WININFO* window, DWORD child_flags) const {
    return match_child_rules(&children, window, child_flags);
  }
  // The window test and the child rules under the record's flags.
  int match(const WININFO* window) const;

  WIN_DETRULE record = {};
  DWORD flags = 0;
  LIST3 children = {nullptr, nullptr};
};
