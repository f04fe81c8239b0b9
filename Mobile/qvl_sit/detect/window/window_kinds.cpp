// The table of window kinds and its start-up: each kind's style bits are described by its
// sub-style tables, from which the bits that decide the kind and the style words of a window
// rule made for it are computed once.
#include "window_kinds.h"

#include <stdlib.h>
#include <string.h>

#include "style_subsets.h"
#include "wininfo.h"

namespace {

#define NO_PATTERNS {u"", u""}
#define ONE_PATTERN(a) {a, u""}
#define PATTERNS(a, b) {a, b}
#define TABLES(general_bits, own) \
  {general_window_styles, extended_styles, own, single_bits, general_bits}
#define KIND_ROW(name, patterns, tables, id, function, type, flags)                    \
  {name, patterns, tables, {}, {}, {}, {nullptr, nullptr}, id, {}, function, type, flags}

}  // namespace

STYLE_SET_DATA style_set_data[STYLE_SET_ROWS] = {
    {"Internal", NO_PATTERNS, {}, {}, {}, {}, {nullptr, nullptr}, 24, {}, nullptr, CONTAINER, 0},
    KIND_ROW("General Window with a control menu", NO_PATTERNS,
             TABLES(general_bits_menu, general_window_own), 1, nullptr, CONTAINER, 0x6),
    KIND_ROW("General Window without a control menu", NO_PATTERNS,
             TABLES(general_bits_no_menu, general_window_own), 2, nullptr, CONTAINER, 0x6),
    KIND_ROW("General Window", NO_PATTERNS, TABLES(general_bits_free, general_window_own), 17,
             nullptr, CONTAINER, 0x6),
    KIND_ROW("Dialog", PATTERNS(u"#32770", u"Dialog"), TABLES(general_bits_free, dialog_styles),
             5, nullptr, WORKSPACE, 0x1),
    KIND_ROW("Static", ONE_PATTERN(u"Static"), TABLES(general_bits_no_menu, static_styles), 19,
             area_type_by_static_style, CONTAINER, 0x6),
    KIND_ROW("Edit", ONE_PATTERN(u"Edit"), TABLES(general_bits_no_menu, edit_styles), 3, nullptr,
             EDIT, 0x187),
    KIND_ROW("Button", ONE_PATTERN(u"Button"), TABLES(general_bits_no_menu, button_styles), 4,
             area_type_by_button_style, BUTTON, 0xE),
    KIND_ROW("ListBox", ONE_PATTERN(u"ListBox"), TABLES(general_bits_no_menu, list_box_styles), 6,
             nullptr, LISTBOX, 0x807),
    KIND_ROW("ComboBox", ONE_PATTERN(u"ComboBox"), TABLES(general_bits_no_menu, combo_box_styles),
             7, nullptr, EDIT, 0x7),
    KIND_ROW("ScrollBar", ONE_PATTERN(u"ScrollBar"),
             TABLES(general_bits_no_menu, scroll_bar_styles), 8, area_type_by_scroll_bar_style,
             SCROLL, 0x12),
    KIND_ROW("ToolbarWindow", PATTERNS(u"ToolbarWindow", u"ToolbarWindow32"),
             TABLES(general_bits_no_menu, toolbar_styles), 9, nullptr, TOOLBAR, 0x4006),
    KIND_ROW("msctls_statusbar", PATTERNS(u"msctls_statusbar", u"msctls_statusbar32"),
             TABLES(general_bits_no_menu, status_bar_styles), 10, nullptr, STATUSBAR, 0x6),
    KIND_ROW("SysHeader", PATTERNS(u"SysHeader", u"SysHeader32"),
             TABLES(general_bits_no_menu, header_styles), 11, nullptr, HEADING, 0x6),
    KIND_ROW("SysTabControl", PATTERNS(u"SysTabControl", u"SysTabControl32"),
             TABLES(general_bits_no_menu, tab_styles), 12, nullptr, TABSHEET, 0x1006),
    KIND_ROW("SysAnimate", PATTERNS(u"SysAnimate", u"SysAnimate32"),
             TABLES(general_bits_no_menu, animate_styles), 13, nullptr, CONTAINER, 0x6),
    KIND_ROW("SysPage", PATTERNS(u"SysPage", u"SysPage32"),
             TABLES(general_bits_no_menu, page_styles), 14, nullptr, CONTAINER, 0x6),
    KIND_ROW("SysListView", PATTERNS(u"SysListView", u"SysListView32"),
             TABLES(general_bits_no_menu, list_view_styles), 15, nullptr, LISTBOX, 0x446),
    KIND_ROW("SysTreeView", PATTERNS(u"SysTreeView", u"SysTreeView32"),
             TABLES(general_bits_no_menu, tree_view_styles), 16, nullptr, TREE, 0x206),
    KIND_ROW("SysDateTimePick", PATTERNS(u"SysDateTimePick", u"SysDateTimePick32"),
             TABLES(general_bits_no_menu, date_time_styles), 21, nullptr, CONTAINER, 0x6),
    KIND_ROW("SysMonthCal", PATTERNS(u"SysMonthCal", u"SysMonthCal32"),
             TABLES(general_bits_no_menu, month_calendar_styles), 22, nullptr, CONTAINER, 0x8006),
    KIND_ROW("msctls_updown", PATTERNS(u"msctls_updown", u"msctls_updown32"),
             TABLES(general_bits_no_menu, up_down_styles), 18, nullptr, SPIN, 0x6),
    KIND_ROW("msctls_progress", PATTERNS(u"msctls_progress", u"msctls_progress32"),
             TABLES(general_bits_no_menu, progress_styles), 20, nullptr, PROGRESS, 0x2006),
    KIND_ROW("msctls_trackbar", PATTERNS(u"msctls_trackbar", u"msctls_trackbar32"),
             TABLES(general_bits_no_menu, trackbar_styles), 23, nullptr, TRACKBAR, 0x26),
    KIND_ROW("COMMMANAGER", ONE_PATTERN(u"COMMMANAGER"),
             TABLES(general_bits_no_menu, comm_manager_styles), 27, nullptr, LISTBOX, 0x10046),
};

STYLE_SET_DATA style_set_prepared[STYLE_SET_ROWS];

namespace {

struct CLASS_INDEX_ENTRY {
  int row;
  const WCHAR* pattern;
};

constexpr int CLASS_INDEX_ROOM = 2 * STYLE_SET_ROWS;
CLASS_INDEX_ENTRY class_index[CLASS_INDEX_ROOM];
int class_index_count = 0;

DWORD lowest_bit(DWORD mask) {
  if (mask == 0) return 0;
  DWORD shift = 0;
  while ((mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

bool is_required(const STYLE_SUBSET& entry) {
  return (entry.flags & SUBSET_REQUIRED) == SUBSET_REQUIRED;
}

// The value an entry gives its bits, shifted into place.
DWORD entry_bits(const STYLE_SUBSET& entry) {
  if (entry.flags & SUBSET_OWN_VALUE) return entry.value & entry.mask;
  if (entry.values == nullptr || entry.values[0].name == nullptr) return 0;
  return (entry.values[0].value << entry.shift) & entry.mask;
}

void put_bits(DWORD* word, DWORD mask, DWORD bits) { *word = (*word & ~mask) | (bits & mask); }

template <class Visit>
void for_each_entry(STYLE_SET_DATA& row, Visit visit) {
  for (STYLE_SUBSET* table : row.tables) {
    if (table == nullptr) continue;
    for (STYLE_SUBSET* entry = table; entry->name != nullptr; ++entry) visit(*entry);
  }
}

// An entry's condition contradicts the kind when some condition bits are required with
// another value.
bool contradicts_required(const STYLE_SET_DATA& row, const STYLE_SUBSET& entry) {
  DWORD word = entry.condition_word & 1;
  DWORD required = entry.condition_mask & row.required_mask[word];
  if (required == 0) return false;
  return (row.required_value[word] & required) != (entry.value & required);
}

void set_rule_mask(STYLE_SET_DATA& row, const STYLE_SUBSET& entry) {
  STYLE_MASK_VALUE& rule = row.rule_style[entry.word & 1];
  if (entry.flags & SUBSET_IN_RULE_MASK)
    rule.mask |= entry.mask;
  else
    rule.mask &= ~entry.mask;
}

void take_required_bits(STYLE_SET_DATA& row) {
  for_each_entry(row, [&](STYLE_SUBSET& entry) {
    entry.shift = lowest_bit(entry.mask);
    if (!is_required(entry)) return;
    DWORD word = entry.word & 1;
    row.required_mask[word] |= entry.mask;
    put_bits(&row.required_value[word], entry.mask, entry.value);
  });
}

void take_entries_in_force(STYLE_SET_DATA& row) {
  for_each_entry(row, [&](STYLE_SUBSET& entry) {
    if ((entry.flags & SUBSET_NARROWS) || contradicts_required(row, entry)) return;
    if (row.in_force[0] == nullptr) row.in_force[0] = row.in_force[1] = &entry;
    DWORD word = entry.word & 1;
    set_rule_mask(row, entry);
    row.allowed[word] &= ~entry.mask;
    if (!is_required(entry)) put_bits(&row.required_value[word], entry.mask, entry_bits(entry));
  });
}

void narrow_by_single_bits(STYLE_SET_DATA& row) {
  for_each_entry(row, [&](STYLE_SUBSET& entry) {
    DWORD word = entry.word & 1;
    if (!(entry.flags & SUBSET_NARROWS) || (entry.mask & row.allowed[word]) == 0) return;
    set_rule_mask(row, entry);
    row.required_value[word] &= ~entry.mask;
  });
}

void prepare_row(int index) {
  STYLE_SET_DATA& row = style_set_data[index];
  for (const WCHAR* pattern : row.patterns)
    if (pattern != nullptr && pattern[0] != 0 && class_index_count < CLASS_INDEX_ROOM)
      class_index[class_index_count++] = {index, pattern};
  for (int word = 0; word < 2; ++word) {
    row.allowed[word] = 0xFFFFFFFF;
    row.required_mask[word] = row.required_value[word] = 0;
    row.rule_style[word] = {0, 0};
  }
  row.in_force[0] = row.in_force[1] = nullptr;
  take_required_bits(row);
  take_entries_in_force(row);
  narrow_by_single_bits(row);
  for (int word = 0; word < 2; ++word)
    row.rule_style[word].value = row.required_value[word] & row.rule_style[word].mask;
}

// The platform takes class names without regard to case ("BUTTON", "Button" and "button" name
// one class), and a window reports its class under whatever spelling registered it: the index
// is sorted and searched ignoring case too.
int compare_index_entries(const void* a, const void* b) {
  return _wcsicmp(static_cast<const CLASS_INDEX_ENTRY*>(a)->pattern,
                static_cast<const CLASS_INDEX_ENTRY*>(b)->pattern);
}

bool kinds_prepared = false;

}  // namespace

void init_window_kinds() {
  if (kinds_prepared) return;
  class_index_count = 0;
  for (STYLE_SUBSET* entry = style_subset_data; entry->name != nullptr; ++entry)
    entry->shift = lowest_bit(entry->mask);
  for (int row = FIRST_CLASS_KIND; row <= LAST_CLASS_KIND; ++row) {
    prepare_row(row);
    style_set_prepared[row] = style_set_data[row];
  }
  style_set_prepared[KIND_INTERNAL] = style_set_data[KIND_INTERNAL];
  qsort(class_index, class_index_count, sizeof class_index[0], compare_index_entries);
  kinds_prepared = true;
}

void close_window_kinds() {
  kinds_prepared = false;
  class_index_count = 0;
}

int find_style_set(const WCHAR* class_name) {
  if (class_name == nullptr) return KIND_GENERAL_WITH_MENU;
  int low = 0;
  int high = class_index_count - 1;
  while (low <= high) {
    int middle = (low + high) / 2;
    int order = _wcsicmp(class_name, class_index[middle].pattern);
    if (order == 0) return class_index[middle].row;
    if (order < 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  return KIND_GENERAL_WITH_MENU;
}

int style_set_allowed(int row, const WININFO* record) {
  if (record == nullptr) return 1;
  if (row < 0 || row >= STYLE_SET_ROWS) return 0;
  const STYLE_SET_DATA& kind = style_set_data[row];
  const DWORD words[2] = {record->style, record->ex_style};
  for (int word = 0; word < 2; ++word) {
    DWORD mask = kind.required_mask[word];
    if ((words[word] & mask) != (kind.required_value[word] & mask)) return 0;
  }
  return 1;
}

int window_style_set(const WININFO* record) {
  if (record == nullptr || !record->is_real_window() || record->window == nullptr) return 0;
  int row = find_style_set(record->class_name);
  if (style_set_allowed(row, record)) return row;
  for (row = FIRST_CLASS_KIND; row <= LAST_CLASS_KIND; ++row)
    if (style_set_allowed(row, record)) return row;
  return KIND_GENERAL_WITH_MENU;
}

int find_style_set_by_id(DWORD id) {
  for (int row = 0; row < STYLE_SET_ROWS; ++row)
    if (style_set_data[row].id == id) return row;
  return 0;
}

AREA_TYPE area_type_by_button_style(DWORD style) {
  switch (style & 0x1F) {
    case 2: case 3: case 5: case 6: return CHECKCONTROL;
    case 4: case 9: return RADIOCONTROL;
    case 7: return GROUP;
    default: return BUTTON;
  }
}

AREA_TYPE area_type_by_static_style(DWORD style) {
  switch (style & 0x1F) {
    case 0: case 1: case 2: case 11: case 12: return TEXT;
    case 3: case 14: return GRAPHIC;
    default: return CONTAINER;
  }
}

// Either size-box bit makes a grip.
AREA_TYPE area_type_by_scroll_bar_style(DWORD style) {
  return (style & 0x18) != 0 ? GRIP : SCROLL;
}
