// Which verbosity entry describes an area, and which scheme is in force.
#include "area.h"
#include "area_facts.h"
#include "reader_settings.h"
#include "settings_change_links.h"
#include "settings_schema.h"
#include "verbosity.h"

namespace {

constexpr int NO_ENTRY = -1;
constexpr BYTE VERTICAL = 2;

// The verbosity entry of each area type's own areas; -1 for none.
constexpr signed char type_entries[NUM_TYPES] = {
    -1, -1, -1, 1,  2,  3,  4,  5,  6,  7,  8,  9,  -1, -1, 10, 11, 12, 13, 14, 15,
    16, 17, 18, 19, 20, 21, 22, 23, 61, 62, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33,
    34, 35, 38, 36, 37, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, -1};

// Context entries.
constexpr int ITEM_IN_MENU = 0;
constexpr int SYMBOL_IN_MENU = 53;
constexpr int ITEM_IN_TREE = 54;
constexpr int ITEM_IN_LISTBOX = 55;
constexpr int ITEM_IN_LISTVIEW = 56;
constexpr int CELL_IN_HYPERTEXT = 57;
constexpr int ITEM_IN_POPUP_COMBO = 58;
constexpr int TAB_OF_VERTICAL_TABS = 59;
constexpr int ITEM_IN_HYPERTEXT = 60;
constexpr int CHECKCONTROL_IN_TREE = 63;
constexpr int RADIOCONTROL_IN_TREE = 64;

bool in_menu(const Area* area) {
  return area->in_area(MENU) || area->in_area(MENU_EMBEDDED);
}

int item_entry(const Area* item) {
  DWORD kind = area_item_kind(item);
  if (item->in_area(HYPERTEXT) && (kind == 1 || kind == 2)) return ITEM_IN_HYPERTEXT;
  const Area* parent = item->parent_area();
  switch (parent != nullptr ? parent->type : INVALID) {
    case MENU:
    case MENUBAR:
    case MENU_EMBEDDED:
      return ITEM_IN_MENU;
    case POPUP_COMBO:
      return ITEM_IN_POPUP_COMBO;
    case LISTBOX:
      return ITEM_IN_LISTBOX;
    case TREE:
      return ITEM_IN_TREE;
    case LISTVIEW:
      return ITEM_IN_LISTVIEW;
    default:
      return type_entries[ITEM];
  }
}

bool in_vertical_tabs(const Area* tab) {
  for (const Area* above = tab->parent_area(); above != nullptr; above = above->parent_area())
    if (above->type == TABCTR)
      return above->states[static_cast<int>(AREA_STATE::orientation)] == VERTICAL;
  return false;
}

int context_entry(const Area* area) {
  switch (area->type) {
    case ITEM:
      return item_entry(area);
    case TAB:
      return in_vertical_tabs(area) ? TAB_OF_VERTICAL_TABS : NO_ENTRY;
    case CELL:
      return area->in_area(HYPERTEXT) ? CELL_IN_HYPERTEXT : NO_ENTRY;
    case SYMBOL:
      return in_menu(area) ? SYMBOL_IN_MENU : NO_ENTRY;
    case CHECKCONTROL:
      return area->in_area(TREE) ? CHECKCONTROL_IN_TREE : NO_ENTRY;
    case RADIOCONTROL:
      return area->in_area(TREE) ? RADIOCONTROL_IN_TREE : NO_ENTRY;
    case TEXTLINK:
      return type_entries[LINK];
    default:
      return NO_ENTRY;
  }
}

bool is_empty_user_slot(DWORD index) {
  const VerbosityScheme& scheme = reader_settings->speech_schemes[index];
  return index >= SYSTEM_SCHEMES && scheme.kind == 1 && scheme.name == nullptr;
}

}  // namespace

int verbosity_entry_index_of_type(int type) {
  return type >= 0 && type < NUM_TYPES ? type_entries[type] : NO_ENTRY;
}

int verbosity_index_of_area(const Area* area) {
  if (area == nullptr) return NO_ENTRY;
  int entry = context_entry(area);
  return entry != NO_ENTRY ? entry : verbosity_entry_index_of_type(area->type);
}

AreaVerbosity* verbosity_entry_of_area(const Area* area) {
  int entry = verbosity_index_of_area(area);
  if (entry == NO_ENTRY || reader_settings == nullptr) return nullptr;
  return &reader_settings->speech_schemes[current_scheme()].entries[entry];
}

DWORD global_scheme() {
  if (reader_settings == nullptr) return FALLBACK_SCHEME;
  DWORD scheme = reader_settings->global.verbosity_scheme;
  return scheme < NO_SCHEME ? scheme : FALLBACK_SCHEME;
}

DWORD current_scheme() {
  if (reader_settings == nullptr) return FALLBACK_SCHEME;
  const OutputSettings* output = current_output_settings(reader_settings);
  DWORD scheme = output != nullptr && output->verbosity_scheme < NO_SCHEME
                     ? output->verbosity_scheme
                     : global_scheme();
  if (scheme >= SCHEMES_PER_OUTPUT) return FALLBACK_SCHEME;
  while (is_empty_user_slot(scheme)) --scheme;
  return scheme;
}

void set_current_scheme(DWORD scheme) {
  if (reader_settings == nullptr) return;
  if (global_scheme() != scheme) {
    reader_settings->global.verbosity_scheme = static_cast<WORD>(scheme);
    mark_settings_changed();
  }
  OutputSettings* output = current_output_settings(reader_settings);
  if (output == nullptr || output->verbosity_scheme == NO_SCHEME) return;
  output->verbosity_scheme = NO_SCHEME;
  mark_current_map_changed();
  OutputSettings* twin = dialog_twin_output_settings();
  if (twin != nullptr) twin->verbosity_scheme = NO_SCHEME;
  apply_settings_and_refresh_menu(0);
}
