// The window kinds: the 25-row table `style_set_data` saying what kind of control a window is
// (from its class name and styles), which area type it becomes without a rule and which
// control readers apply; the style bits of each kind as sub-style tables, from which the
// start-up computes the bits that decide a kind and the style words a window rule starts with.
#pragma once

#include <windows.h>

#include "area_types.h"

class WININFO;
struct WIN_DETRULE;

// Sub-style entry flags.
enum STYLE_SUBSET_FLAG : DWORD {
  SUBSET_IN_RULE_MASK = 0x20,  // the bits belong to a rule's style mask (else cleared from it)
  SUBSET_OWN_VALUE = 0x40,     // the bits take the entry's value (else the list's first)
  SUBSET_REQUIRED = SUBSET_IN_RULE_MASK | SUBSET_OWN_VALUE,  // required, with the value
  SUBSET_NARROWS = 0x80,       // only narrows what is still allowed
};

enum STYLE_WORD : DWORD { STYLE_NORMAL = 0, STYLE_EXTENDED = 1 };

// A named value of a sub-style entry's bits.
struct STYLE_VALUE {
  const WCHAR* name;
  DWORD value;
};

// One entry of a sub-style table; a table ends with an entry whose name is null.
struct STYLE_SUBSET {
  const WCHAR* name;
  DWORD word;
  DWORD mask;
  DWORD shift;                // the mask's lowest set bit, computed at start-up
  const STYLE_VALUE* values;  // ends with a null name; null: none
  DWORD condition_mask;       // 0: no condition
  DWORD value;                // the bits' value (SUBSET_OWN_VALUE) and the condition's value
  DWORD condition_word;
  DWORD flags;
};

constexpr int STYLE_TABLES = 5;
constexpr int STYLE_SET_ROWS = 25;
constexpr int FIRST_CLASS_KIND = 1;
constexpr int LAST_CLASS_KIND = 24;

typedef AREA_TYPE (*AREA_TYPE_FROM_STYLE)(DWORD style);

struct STYLE_MASK_VALUE {
  DWORD mask;
  DWORD value;
};

// One row of `style_set_data`.
struct STYLE_SET_DATA {
  const char* name;
  const WCHAR* patterns[2];  // class names; empty: no pattern
  STYLE_SUBSET* tables[STYLE_TABLES];
  DWORD allowed[2];          // by STYLE_WORD
  DWORD required_value[2];
  STYLE_MASK_VALUE rule_style[2];
  STYLE_SUBSET* in_force[2];
  DWORD id;
  DWORD required_mask[2];
  AREA_TYPE_FROM_STYLE area_type_function;
  AREA_TYPE area_type;
  DWORD control_flags;
};

// Control reader bits of a kind's control flags.
enum CONTROL_READER : DWORD {
  READ_ENABLED = 0x2,
  READ_SCROLL_STYLES = 0x4,
  READ_BUTTON = 0x8,
  READ_SCROLL_BAR = 0x10,
  READ_TRACKBAR = 0x20,
  READ_LIST_SORT = 0x40,
  READ_EDIT_READONLY = 0x80,
  READ_PASSWORD = 0x100,
  READ_TREE_VIEW = 0x200,
  READ_LIST_VIEW = 0x400,
  READ_LIST_BOX = 0x800,
  READ_TAB_CONTROL = 0x1000,
  READ_PROGRESS = 0x2000,
  READ_TOOLBAR = 0x4000,
  READ_MONTH_CALENDAR = 0x8000,
  READ_COMM_MANAGER = 0x10000,
};

// Rows of the table that code names.
enum STYLE_SET_ROW : int {
  KIND_INTERNAL = 0,
  KIND_GENERAL_WITH_MENU = 1,
  KIND_STATIC = 5,
  KIND_BUTTON = 7,
  KIND_SCROLLBAR = 10,
};
constexpr DWORD STATIC_KIND_ID = 19;

extern STYLE_SET_DATA style_set_data[STYLE_SET_ROWS];
// The prepared rows as the start-up left them.
extern STYLE_SET_DATA style_set_prepared[STYLE_SET_ROWS];
// Every style bit of the platform's windows by name, for the reader's display of styles.
extern STYLE_SUBSET style_subset_data[];

// Prepares rows 1..24 and the class index once; later calls do nothing.
void init_window_kinds();
// Close-down: the class index is forgotten (the next start-up prepares again).
void close_window_kinds();

// The kind row of a class name from the class index; 1 when not found.
int find_style_set(const WCHAR* class_name);
// 1 when there is no window or when its style words have the row's required bits.
int style_set_allowed(int row, const WININFO* record);
// The kind of a record: for a real window its class's row when that accepts it, else the first
// accepting row of 1..24, else 1; parts and the desktop 0.
int window_style_set(const WININFO* record);
// The row whose id is `id`; 0 when none.
int find_style_set_by_id(DWORD id);
// Seeds a window rule's style pairs for its kind: from its own masks when `prepared`, and from
// the window's style words when a window is given.
void init_style_set_data(WIN_DETRULE* rule, const WININFO* record, int prepared);

// Area type functions of the kinds.
AREA_TYPE area_type_by_button_style(DWORD style);
AREA_TYPE area_type_by_static_style(DWORD style);
AREA_TYPE area_type_by_scroll_bar_style(DWORD style);
