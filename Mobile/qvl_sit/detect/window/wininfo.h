// The window record: one real window of the screen, or a part that a window draws itself
// (title bar, scroll bar, list item, tab, toolbar button...), with what detection needs of it.
#pragma once

#include <windows.h>

#include "class_pools.h"
#include "detinfo.h"
#include "location.h"

// The window rules (rule, rule in use, rules by map) are window rules, kept by their base.
class DetRule;

// Window flags.
enum WINDOW_FLAG : DWORD {
  WIN_PART_KIND = 0xF,  // the part kind of a pseudo window; 0 for a real window
  WIN_REAL = 0x10,
  WIN_PART_EXPANDED = 0x20,
  WIN_PART_COLLAPSED = 0x40,
  WIN_PART_SELECTED = 0x80,
  WIN_PART_FOCUSED = 0x100,
  WIN_PART_CHECKED = 0x200,
  WIN_SEPARATE = 0x400,
  WIN_CUT_ABOVE = 0x800,
  WIN_STATIC_TEXT = 0x1000,
  WIN_RULES_MATCHED = 0x2000,
  WIN_PART_DISABLED = 0x4000,
  WIN_TAKEN_IN = 0x8000,
  WIN_FOREGROUND = 0x10000,
  WIN_FOCUS = 0x20000,
  WIN_SECOND_FOREGROUND = 0x40000,
  WIN_SINGLE_SPACE = 0x80000,
  WIN_KEPT = 0x100000,
  // A control message of its state reading went unanswered (its process's agent was not yet
  // there): the record is read afresh next time rather than kept.
  WIN_STATE_UNANSWERED = 0x200000,
};

// Part kinds (window flags bits 0-3).
enum PART_KIND : DWORD {
  PART_TITLE_BAR = 1,
  PART_MENU_BAR = 2,
  PART_VERTICAL_SCROLL = 3,
  PART_HORIZONTAL_SCROLL = 4,
  PART_GRIP = 5,
  PART_BUTTON = 6,
  PART_TAB = 7,
  PART_TREE_ITEM = 8,
  PART_LIST_ITEM = 9,
  PART_CHECKBOX = 10,
  PART_CLIENT_AREA = 11,
  PART_SHEET = 12,
  PART_RADIO = 13,
  PART_MENU_ITEM = 14,
};

// How a record stands to its parent.
enum WINDOW_RELATION : DWORD {
  RELATION_DESKTOP = 0,
  RELATION_TOP = 1,
  RELATION_OWNED_TOP = 2,
  RELATION_CHILD = 3,
  RELATION_CAPTIONED_CHILD = 4,
  RELATION_FOREIGN_CHILD = 5,
};

class WININFO : public DETINFO, public ClassPooled<WININFO, POOL_WININFO> {
 public:
  // Under `parent` (null: a root), with the fields' defaults.
  WININFO(WININFO* parent, DWORD map_count);
  // Frees the regions, the strings and the rules-by-map array.
  ~WININFO() override;

  DWORD detector() override { return 0; }
  AREA_TYPE default_area_type() override { return default_type; }
  void make_area(Area* parent, DetRuleTarget* target) override;
  void match_rules() override;
  int same_as(DETINFO* other) override;
  DetRule* rule_in_force() override;
  DetRule* matched_rule() override;
  DetRuleTarget* target() override;
  DetRule* rule_for_area(Area* area) override;
  void no_operation() override {}
  void reset_matching() override;
  // Sets up the new area from the rule in use and its target: links, flags, window and title.
  void build_area(Area* area);

  WININFO* parent_window() const { return static_cast<WININFO*>(parent); }
  WININFO* first_child_window() const { return static_cast<WININFO*>(first_child); }
  WININFO* next_window() const { return static_cast<WININFO*>(next); }
  DWORD part_kind() const { return window_flags & WIN_PART_KIND; }
  bool is_real_window() const { return (window_flags & WIN_REAL) != 0; }

  DWORD result = 0;
  DWORD window_flags = 0;
  POINT client_origin = {};
  long dialog_units[2] = {};
  HRGN window_region = nullptr;
  HRGN covered_region = nullptr;
  RECT window_rect = {};
  HRGN client_region = nullptr;
  HWND window = nullptr;
  HWND owner = nullptr;
  ApplicProcess* application = nullptr;
  DWORD process_id = 0;
  DWORD style = 0;
  DWORD ex_style = 0;
  DWORD control_id = 0;
  AREA_TYPE default_type = CONTAINER;
  WCHAR* class_name = nullptr;
  WCHAR* window_text = nullptr;
  WCHAR password_char = 0;
  DWORD window_kind = 0;
  DetRule* rule = nullptr;
  DetRule** rules_by_map = nullptr;
  DetRule* rule_in_use = nullptr;
  DWORD relation = RELATION_CHILD;
  location visible_part = {};
  WININFO* shape_window = nullptr;
  WININFO* source_record = nullptr;
  void* side_lists[3] = {};
};

// Removes each single "&" of a window title in place; "&&" gives "&".
void title_without_ampersands(WCHAR* text);
// Makes the area's text verbose with the scripts.
void make_area_text_verbose(Area* area, const WCHAR* scripts);
