// The area types of detection: the 61-row type table `area_data`, the sets of types
// (`TYPE_FILTER`) built from it once at start-up, the 31 area states and the detectors' type
// sets. The reader reads `area_data` and `state_info` directly.
#pragma once

#include <windows.h>

enum AREA_TYPE : int {
  INVALID, ROOT, SCREEN, APPLICATION, ALTTAB, POPUP_DIALOG, MENU, POPUP_COMBO, DOCUMENT, TIP,
  BALLOON, EMBEDDED, CONTEXT1, IGNORE, TOOLBAR, STATUSBAR, RULER, TITLEBAR, GRIP, MENUBAR,
  HEADINGTABLE, TABSHEET, SHEET, GROUP, DIALOG, TABCTR, WORKSPACE, HYPERTEXT, WINDOW,
  MENU_EMBEDDED, TAB, PANE, TABLE, CELL, LISTBOX, TREE, CONTROL, LISTVIEW, BUTTONBAR, HEADING,
  ITEM, EDIT, CONSOLE, SCROLL, SPIN, LINK, BUTTON, CHECKCONTROL, RADIOCONTROL, GRAPHIC, SYMBOL,
  CHECKBOX, RADIO, TRACKBAR, ANIMATION, DRAWING, PROGRESS, TEXTLINK, TEXT, CONTAINER, NUM_TYPES
};
constexpr int AREA_TYPE_ROWS = NUM_TYPES + 1;

// A set of area types: bit n stands for the type whose stored index is n. It sits unaligned
// inside packed records, so it is read and written as bytes.
#pragma pack(push, 1)
struct TYPE_FILTER {
  DWORD x[2];
};
#pragma pack(pop)
static_assert(sizeof(TYPE_FILTER) == 8);

// One row of `area_data`.
struct AREA_INFO {
  const char* name;
  const AREA_TYPE* child_types;   // ends with INVALID; null: none
  TYPE_FILTER allowed_children;   // built at start-up
  DWORD stored_index;             // number in map files and bit in every TYPE_FILTER
  TYPE_FILTER own_set;            // built at start-up
  DWORD level_bits;               // bit l: detected in the pass of level l
  DWORD reader_flags;             // bits 0 and 1 for the reader; bit 2 a start-up visit mark
  DWORD state_mask;               // bit i: state i applies
  TYPE_FILTER allowed_descendants;  // built at start-up
  DWORD nested;                   // built at start-up
  DWORD focus_kinds;              // bit 0 colour, contour, invert, float; bit 1 beam
  DWORD default_flags;            // ORed into an area's flags
  DWORD label_kind;               // 0 none, n: label-scan rules of kind n - 1
  long sort_type;
  DWORD filter_label;             // initial `label` of a new detection filter of the type
  DWORD vgroup_kind;
  long speech_class;
};

extern AREA_INFO area_data[AREA_TYPE_ROWS];

// Stored index to type, for every index a map file may hold (0..63); 61 and more give INVALID.
extern AREA_TYPE area_type_from_index[64];
// The type of a stored index: INVALID for 61 and above and for the index of NUM_TYPES.
AREA_TYPE area_type_of_index(DWORD stored_index);
// The stored index of a type; 0 for a value outside the table.
DWORD stored_index_of_type(int type);

extern const TYPE_FILTER zero_filt;
// Every real type (rows 1..59), and the types of each detection level 0..14.
extern TYPE_FILTER all_area_types;
constexpr int AREA_LEVELS = 15;
extern TYPE_FILTER level_type_filters[AREA_LEVELS];

// Builds the sets of the type table (and the detectors' sets) once; later calls do nothing.
void init_area_type_filters();
// Close-down: only forgets that the sets were built.
void close_area_type_filters();
bool area_type_filters_built();

// Set operations; each changing one returns non-zero when its result is not empty.
int or_type_filter(TYPE_FILTER* a, const TYPE_FILTER* b);
int and_type_filter(TYPE_FILTER* a, const TYPE_FILTER* b);
int xor_type_filter(TYPE_FILTER* a, const TYPE_FILTER* b);
int or_type_filter_to(TYPE_FILTER* out, const TYPE_FILTER* a, const TYPE_FILTER* b);
int and_type_filter_to(TYPE_FILTER* out, const TYPE_FILTER* a, const TYPE_FILTER* b);
int xor_type_filter_to(TYPE_FILTER* out, const TYPE_FILTER* a, const TYPE_FILTER* b);
// Non-zero when a and b share a type.
int test_type_filter(const TYPE_FILTER* a, const TYPE_FILTER* b);
// a = (a without the bits of mask) | (b & mask).
void type_filter_transfer_bits(TYPE_FILTER* a, const TYPE_FILTER* b, const TYPE_FILTER* mask);
int equal_type_filter(const TYPE_FILTER* a, const TYPE_FILTER* b);
// Non-zero when every type of a is in b.
int subset_type_filter(const TYPE_FILTER* a, const TYPE_FILTER* b);
// Empties the set, then sets bit n when n is not 0.
void set_type_filter(TYPE_FILTER* set, DWORD stored_index);
// Empties the set, then adds the own set of every type of the list (ending with INVALID).
void type_filter_from_list(const AREA_TYPE* list, TYPE_FILTER* set);

// The area states.
constexpr int AREA_STATES = 31;
enum class AREA_STATE {
  checked, greyed, readonly, default_control, orientation, scroll, focus, edit, heading,
  button, selected, busy, order, expanded, sort, open, symbol, border, visited, item, comment,
  error, pivot, password, formula, print_area, last_cell, merged, ime_mode, ime_on_top,
  key_layout
};

// One row of `state_info`: the reader's prompt numbers, the codes the state takes (ending
// with 255), its bit, and four lists that only the reader reads.
struct STATE_INFO {
  DWORD prompts[4];
  const BYTE* codes;
  DWORD bit;
  const void* reader_lists[4];
};
// The reader's lists of a state row, by their place in `reader_lists`: the values spoken
// (BYTE values ending with 0; null: every value), and the speech and the Braille prompts of
// particular verbosity entries (STATE_ENTRY_PROMPTS rows ending with a row of entry
// NO_STATE_ENTRY; null: none).
enum STATE_READER_LIST { SPOKEN_VALUES, SPEECH_ENTRY_PROMPTS, BRAILLE_ENTRY_PROMPTS };
constexpr DWORD NO_STATE_ENTRY = 0xFFFFFFFF;
struct STATE_ENTRY_PROMPTS {
  DWORD entry;
  DWORD base_prompt;
  const BYTE* spoken_values;  // as the row's own list; speech only
};
extern STATE_INFO state_info[AREA_STATES];

// The detectors, as the bits of a filter's `detector` mask and the rows of `detector_data`.
enum DETECTOR_KIND { DETECTOR_WIN, DETECTOR_MSAA, DETECTOR_SHAPE, DETECTOR_DOM, DETECTOR_AREA };
constexpr int DETECTOR_KINDS = 5;

// One entry of a detector row's sub-table; the sub-table ends with an entry whose list is
// null.
struct DETECTOR_TYPE_ENTRY {
  const AREA_TYPE* types;
  TYPE_FILTER set;
};

// A detector's row: the types it can produce (its list, and the set built from it) and its
// sub-table.
struct DETECTOR_INFO {
  const AREA_TYPE* types;
  TYPE_FILTER set;
  DETECTOR_TYPE_ENTRY* entries;
};
extern DETECTOR_INFO detector_data[DETECTOR_KINDS];
