// The readers of the area facts that areas do not carry yet, and their default.
#include "area_facts.h"

namespace {

// FIXME: the model's areas carry no list kind, item kind, tab value, row number, description
// or link text yet; until detection installs readers of its own every area answers none.
DWORD no_number(const Area*) { return 0; }
const MSTRING* no_text(const Area*) { return nullptr; }

constexpr AREA_FACT_READERS default_readers = {no_number, no_number, no_number,
                                               no_number, no_text,   no_text};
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
