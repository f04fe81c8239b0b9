// The facts of an area that the reader speaks: colour, value, range and orientation are read
// from the area's own fields; item kind (its `item` state), row number (its line among the
// table's lines in link order 0) and link text (its second text) through readers that a test
// may replace. No detector gives an area a list kind, a tab value or a description: those
// readers answer "none" (list kind 0, tab value 0, no text).
#pragma once

#include <windows.h>

#include "area.h"

constexpr DWORD NO_COLOUR = 0xFE000000;
constexpr DWORD VERTICAL_ORIENTATION = 2;

// value_struct word 0 is the colour, word 1 the value (a position or a count), words 2 and 3
// the minimum and maximum of a range.
inline DWORD area_colour(const Area* area) { return area->value_struct[0]; }
inline DWORD area_value(const Area* area) { return area->value_struct[1]; }
inline long area_minimum(const Area* area) { return static_cast<long>(area->value_struct[2]); }
inline long area_maximum(const Area* area) { return static_cast<long>(area->value_struct[3]); }
inline BYTE area_orientation(const Area* area) {
  return area->states[static_cast<int>(AREA_STATE::orientation)];
}

struct AREA_FACT_READERS {
  DWORD (*list_kind)(const Area* list);  // 2: counts below 2 are not spoken
  DWORD (*item_kind)(const Area* item);  // 1 or 2
  DWORD (*tab_value)(const Area* area);  // 2: no type help
  DWORD (*row_number)(const Area* cell);
  const MSTRING* (*description)(const Area* area);
  const MSTRING* (*link_text)(const Area* area);
};

// Installs the readers; null restores the readers of the area record.
void set_area_fact_readers(const AREA_FACT_READERS* readers);

struct LINKS_TABLE;
// The table's entries and stand-ins, for the walk over the program's links tables.
LINKS_TABLE area_fact_readers_table();

DWORD area_list_kind(const Area* list);
DWORD area_item_kind(const Area* item);
DWORD area_tab_value(const Area* area);
DWORD area_row_number(const Area* cell);
const MSTRING* area_description(const Area* area);
const MSTRING* area_link_text(const Area* area);
