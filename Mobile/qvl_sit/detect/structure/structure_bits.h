// The bits of the structure pass and its pieces: context bits handed down the tree, result
// bits handed up, and the repairs that read them.
#pragma once

#include <windows.h>

class Area;
class Situation;

// Context bits: where an area lies. A child starts with its parent's.
enum STRUCTURE_CONTEXT : DWORD {
  CONTEXT_HYPERTEXT = 2,
  CONTEXT_BOXED_TABLE = 4,
  CONTEXT_SCROLL = 8,
  CONTEXT_SPIN = 16,
  CONTEXT_PANE = 64,
  CONTEXT_TABLE_OF_CELLS = 128,
  CONTEXT_TABSHEET = 0x400,
};

// Result bits: what lies below an area.
enum STRUCTURE_RESULT : DWORD {
  RESULT_RADIO = 1,
  RESULT_CHECKBOX = 2,
  RESULT_SHEET = 4,
  RESULT_TABCTR = 8,
  RESULT_BUTTON_10 = 32,      // arrow buttons outside scroll bars and spin controls
  RESULT_BUTTON_9 = 0x100,
  RESULT_BUTTON_2 = 0x8000,
  RESULT_BUTTON_3 = 0x10000,
  RESULT_SPIN = 128,
  RESULT_HORIZONTAL_SCROLL = 0x400,
  RESULT_VERTICAL_SCROLL = 0x800,
  RESULT_SAYS_NOTHING = 0x2000,
  RESULT_SAYS_SOMETHING = 0x4000,
  RESULT_CONSOLE = 0x20000,
  RESULT_TRACKED_CONSOLE = 0x40000,
  RESULT_SCROLL_TRACKING = 0x80000,
};

// The structure pass over one area with the context handed down; its result.
DWORD structure_area(Area* area, DWORD context, Situation* situation);

// Scroll bars and spin controls from pairs of arrow-button children; the result bits of what
// was made.
enum BUTTON_PAIRS { VERTICAL_BUTTONS, HORIZONTAL_BUTTONS };
DWORD bars_from_buttons(Area* area, BUTTON_PAIRS pairs);
// A list, control or edit field takes the spin controls, buttons and scroll bars that lie on
// its edges as its own parts.
void attach_scroll_parts(Area* area, DWORD* results);
// A tab sheet with a sheet but no tab row gets the tab row beside the sheet.
void complete_tab_sheet(Area* tab_sheet, DWORD results);
// A tab row and a sheet among the area's children are moved into a new tab sheet.
void make_tab_sheet(Area* area);
// Cells of boxed tables become containers; empty ones in tables of cells are hidden.
void cell_results(Area* cell, DWORD context, DWORD* results);

// The link split: a link made of texts is replaced by text links of one shared record.
enum LINK_SPLIT { LINK_KEPT, LINK_TEXT_LINKS, LINK_SILENT };
LINK_SPLIT split_link(Area* link, Situation* situation);
// Groups the leading run of a table's cells into "Table Row" containers.
void group_table_rows(Area* table);
// True when a container in hypertext is dissolved (unlinked and destroyed): its children are
// texts edge to edge on one line (a run of them that ends at another type is enough), or it
// holds one child and has no tag.
bool dissolve_container(Area* container);
