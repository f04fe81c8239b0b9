// The readers of the area facts that the area record keeps in other fields (item kind, row
// number, link text), and of those that no detector gives an area (list kind, tab value,
// description), which answer "none".
#include "area_facts.h"
#include "links_tables.h"

namespace {

constexpr int LINE_ORDER = 0;    // link order 0: the segments below an area, in lines
constexpr DWORD STARTS_LINE = 1;  // link flags bit 0

bool starts_line(const Area* area) {
  return (area->links[LINE_ORDER].link_flags & STARTS_LINE) != 0;
}

DWORD no_number(const Area*) { return 0; }
const MSTRING* no_text(const Area*) { return nullptr; }

// An item of an unordered list (1) or an ordered list (2) carries its kind in the `item` state.
DWORD item_state(const Area* item) {
  return item->states[static_cast<int>(AREA_STATE::item)];
}

// The number (from 1) of the line that holds the cell among its parent's lines in link order 0:
// a table's cells stand in lines, one line a row. 0 when the cell is not in that order.
DWORD line_of_cell(const Area* cell) {
  const Area* parent = cell->parent_area();
  if (parent == nullptr) return 0;
  DWORD line = 0;
  for (const Area* at = parent->links[LINE_ORDER].first_child; at != nullptr;
       at = at->links[LINE_ORDER].next) {
    if (line == 0 || starts_line(at)) ++line;
    if (at == cell) return line;
  }
  return 0;
}

// A link's second text is its target, which hypertext fix-ups copy into each text link.
const MSTRING* link_target(const Area* area) { return area->second_text; }

constexpr AREA_FACT_READERS default_readers = {no_number,   item_state, no_number,
                                               line_of_cell, no_text,   link_target};
const AREA_FACT_READERS* readers = &default_readers;

}  // namespace

void set_area_fact_readers(const AREA_FACT_READERS* new_readers) {
  readers = new_readers != nullptr ? new_readers : &default_readers;
}

DWORD area_list_kind(const Area* list) { return readers->list_kind(list); }
DWORD area_item_kind(const Area* item) { return readers->item_kind(item); }
DWORD area_tab_value(const Area* area) { return readers->tab_value(area); }
DWORD area_row_number(const Area* cell) { return readers->row_number(cell); }
const MSTRING* area_description(const Area* area) { return readers->description(area); }
const MSTRING* area_link_text(const Area* area) { return readers->link_text(area); }

LINKS_TABLE area_fact_readers_table() {
  // The facts the area record keeps are read from it from the start; no detector gives the
  // others, which answer "none".
  static constexpr AREA_FACT_READERS stand_ins = {no_number, nullptr, no_number, nullptr, no_text, nullptr};
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(AREA_FACT_READERS, list_kind),  LINK_ENTRY_OF(AREA_FACT_READERS, item_kind),
      LINK_ENTRY_OF(AREA_FACT_READERS, tab_value),  LINK_ENTRY_OF(AREA_FACT_READERS, row_number),
      LINK_ENTRY_OF(AREA_FACT_READERS, description), LINK_ENTRY_OF(AREA_FACT_READERS, link_text)};
  return links_table("AREA_FACT_READERS", *readers, stand_ins, entries);
}
