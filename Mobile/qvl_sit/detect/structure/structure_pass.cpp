// The structure pass: context bits handed down the tree tell an area where it lies (hypertext,
// a table, a scroll bar, a spin control, a pane, a tab sheet); result bits handed up tell it
// what lies below (radio buttons, check boxes, sheets, tab rows, arrow buttons, scroll bars,
// spin controls, consoles) and whether it says anything. From both it repairs the tree.
#include "area_tree.h"
#include "detect_filter.h"
#include "link_orders.h"
#include "situation.h"
#include "structure_bits.h"
#include "tree_fixups.h"

namespace {

constexpr DWORD FLAG2_MAKE_CONTAINER = 0x400000;
constexpr DWORD FLAG2_CONSOLE_INSIDE = 0x1000;
constexpr DWORD FLAG2_TRACKED_CONSOLE_INSIDE = 0x2000;
constexpr DWORD FLAG2_SCROLL_TRACKING_INSIDE = 0x4000;
constexpr DWORD FILTER_FLAG_TRACK_CONSOLE = 16;
constexpr DWORD FILTER_FLAG_TRACK_SCROLL = 32;
constexpr BYTE BOXED_BORDER = 2;

DWORD filter_flags(const Area* area) {
  return area->filter != nullptr ? area->filter->record.flags : 0;
}

// Step before the children.
void context_before_children(Area* area, DWORD* context) {
  switch (area->type) {
    case SCROLL: *context |= CONTEXT_SCROLL; break;
    case SPIN: *context |= CONTEXT_SPIN; break;
    case BUTTON:
      if (*context & CONTEXT_SPIN) area->flags |= AREA_FLAG_IGNORE_SORT;
      break;
    case TABSHEET: *context |= CONTEXT_TABSHEET; break;
    case WORKSPACE: *context &= ~CONTEXT_HYPERTEXT; break;
    case HYPERTEXT: *context |= CONTEXT_HYPERTEXT; break;
    case PANE: *context |= CONTEXT_PANE; break;
    case TABLE:
      *context &= ~CONTEXT_BOXED_TABLE;
      if ((*context & CONTEXT_HYPERTEXT) == 0) break;
      if (area_state(area, AREA_STATE::border) == BOXED_BORDER) {
        *context |= CONTEXT_BOXED_TABLE;
        area->flags |= AREA_FLAG_VCON;
        area->type = CONTAINER;
      } else {
        *context |= CONTEXT_TABLE_OF_CELLS;
        Area* first = area->first_child_area();
        if (first != nullptr && first->type == CELL) group_table_rows(area);
      }
      break;
    default: break;
  }
}

DWORD pass_children(Area* area, DWORD context, Situation* situation) {
  DWORD results = 0;
  BYTE ime = area_state(area, AREA_STATE::ime_on_top);
  for (Area* c = area->first_child_area(); c != nullptr;) {
    Area* next = c->next_area();
    if (ime != 0) {
      area_state(c, AREA_STATE::ime_on_top) = ime;
      if (situation->first_ime_area == nullptr) situation->first_ime_area = area;
    }
    results |= structure_area(c, context, situation);
    c = next;
  }
  return results;
}

void flags2_from_results(Area* area, DWORD results) {
  if (results & RESULT_CONSOLE) area->flags2 |= FLAG2_CONSOLE_INSIDE;
  if (results & RESULT_TRACKED_CONSOLE) area->flags2 |= FLAG2_TRACKED_CONSOLE_INSIDE;
  if (results & RESULT_SCROLL_TRACKING) area->flags2 |= FLAG2_SCROLL_TRACKING_INSIDE;
}

void results_by_type(Area* area, DWORD context, DWORD* results) {
  switch (area->type) {
    case TABSHEET: complete_tab_sheet(area, *results); break;
    case SHEET: *results |= RESULT_SHEET; break;
    case TABCTR: *results |= RESULT_TABCTR; break;
    case TABLE:
      if (area->first_child == nullptr) {
        hide_area(area);
        *results |= RESULT_SAYS_NOTHING;
      }
      break;
    case CELL: cell_results(area, context, results); break;
    case LISTBOX: case CONTROL: case EDIT: attach_scroll_parts(area, results); break;
    case CONSOLE:
      *results |= RESULT_CONSOLE;
      if (filter_flags(area) & FILTER_FLAG_TRACK_CONSOLE) *results |= RESULT_TRACKED_CONSOLE;
      break;
    case SPIN: *results = (*results | RESULT_SPIN) & ~RESULT_BUTTON_10; break;
    case CHECKCONTROL:
      if (*results & RESULT_CHECKBOX) {
        area->type = CONTAINER;
        area->flags |= AREA_FLAG_VCON;
        *results &= ~RESULT_CHECKBOX;
      }
      break;
    case RADIOCONTROL:
      if (*results & RESULT_RADIO) {
        area->type = CONTAINER;
        area->flags |= AREA_FLAG_VCON;
        *results &= ~RESULT_RADIO;
      }
      break;
    case CHECKBOX: *results |= RESULT_CHECKBOX; break;
    case RADIO: *results |= RESULT_RADIO; break;
    default: break;
  }
}

// Inside hypertext an area that says nothing is hidden; the area's result says whether it
// says something.
DWORD hide_rule(Area* area, DWORD context, DWORD results) {
  if ((context & CONTEXT_HYPERTEXT) && (results & RESULT_SAYS_NOTHING) &&
      (results & RESULT_SAYS_SOMETHING) == 0)
    hide_area(area);
  return (results & RESULT_SAYS_NOTHING) ? results : results | RESULT_SAYS_SOMETHING;
}

Area* pane_ancestor(const Area* area) {
  for (Area* a = area->parent_area(); a != nullptr; a = a->parent_area())
    if (a->type == PANE) return a;
  return nullptr;
}

constexpr BYTE SCROLL_BARS = 2 | 4;

// Panes that do not scroll let their parts out; in scrolling panes the parts go quiet.
DWORD pane_rule(Area* area, DWORD context, DWORD results) {
  if (area->type == PANE && area->first_child == nullptr &&
      (area->flags & AREA_FLAG_HIDDEN) == AREA_FLAG_HIDDEN)
    area->SetType(CONTAINER);
  if (context & CONTEXT_PANE) {
    Area* pane = pane_ancestor(area);
    if (pane == nullptr) return hide_rule(area, context, results | RESULT_SAYS_SOMETHING);
    if (area_state(pane, AREA_STATE::scroll) & SCROLL_BARS) {
      if ((area_state(area, AREA_STATE::scroll) & SCROLL_BARS) == 0) {
        area->SetType(CONTAINER);
        hide_area(area);
      }
    } else {
      area->disconnect_add_after(pane);
      loc_diff_loc(&pane->loc, &area->loc);
      loc_diff_loc(&pane->visible_loc, &area->loc);
      if (pane->first_child == nullptr) hide_area(pane);
    }
  }
  return hide_rule(area, context, results | RESULT_SAYS_SOMETHING);
}

DWORD button_result(Area* area) {
  Area* parent = area->parent_area();
  if (parent != nullptr && (parent->type == SPIN || parent->type == SCROLL)) return 0;
  switch (area_state(area, AREA_STATE::button)) {
    case 10: return RESULT_BUTTON_10;
    case 9: return RESULT_BUTTON_9;
    case 3: return RESULT_BUTTON_3;
    case 2: return RESULT_BUTTON_2;
    default: return 0;
  }
}

DWORD own_result(Area* area, DWORD context, DWORD results) {
  switch (area->type) {
    case CELL: case GRAPHIC: case TEXT: return hide_rule(area, context, results);
    case SCROLL:
      results |= area_state(area, AREA_STATE::orientation) == 2 ? RESULT_VERTICAL_SCROLL
                                                                 : RESULT_HORIZONTAL_SCROLL;
      results |= RESULT_SAYS_SOMETHING;
      if (area->flags & AREA_FLAG_IGNORE_SORT) hide_subtree(area);
      if (area->flags & AREA_FLAG_ATTACHED) return pane_rule(area, context, results);
      return hide_rule(area, context, results);
    case BUTTON:
      return hide_rule(area, context, results | button_result(area) | RESULT_SAYS_SOMETHING);
    case PANE: return pane_rule(area, context, results);
    case CONTAINER:
      if ((context & CONTEXT_HYPERTEXT) && dissolve_container(area))
        return (results & RESULT_SAYS_NOTHING) ? results : results | RESULT_SAYS_SOMETHING;
      return hide_rule(area, context, results);
    default: return hide_rule(area, context, results | RESULT_SAYS_SOMETHING);
  }
}

// A text of hypertext that is blank: removed when it stands directly in a cell of a table of
// cells (false: the area is gone), else hidden.
bool keep_hypertext_text(Area* area, DWORD context, DWORD* results) {
  if (area->type != TEXT || (context & CONTEXT_HYPERTEXT) == 0 || !text_is_blank(area))
    return true;
  Area* parent = area->parent_area();
  if ((context & CONTEXT_TABLE_OF_CELLS) && parent != nullptr && parent->type == CELL) {
    area->disconnect();
    delete_Area(&area);
    return false;
  }
  hide_area(area);
  *results |= RESULT_SAYS_NOTHING;
  return true;
}

// Arrow buttons form bars only outside hypertext, boxed tables and scroll bars.
constexpr DWORD CONTEXT_NO_BUTTON_BARS = CONTEXT_HYPERTEXT | CONTEXT_BOXED_TABLE | CONTEXT_SCROLL;
constexpr DWORD RESULTS_PASSING_ONE_LEVEL = RESULT_BUTTON_10 | RESULT_BUTTON_9 |
                                            RESULT_HORIZONTAL_SCROLL | RESULT_VERTICAL_SCROLL |
                                            RESULT_BUTTON_2 | RESULT_BUTTON_3;

}  // namespace

DWORD structure_area(Area* area, DWORD context, Situation* situation) {
  if (area->flags2 & FLAG2_MAKE_CONTAINER) area->SetType(CONTAINER);
  // A link replaced by its parts ends here: it says something when a text link was made.
  if (area->type == LINK) {
    LINK_SPLIT split = split_link(area, situation);
    if (split == LINK_TEXT_LINKS) return RESULT_SAYS_SOMETHING;
    if (split == LINK_SILENT) return RESULT_SAYS_NOTHING;
  }
  context_before_children(area, &context);
  DWORD results = pass_children(area, context, situation);
  flags2_from_results(area, results);
  if ((context & CONTEXT_NO_BUTTON_BARS) == 0) {
    if ((results & RESULT_BUTTON_10) && (results & RESULT_BUTTON_9))
      results |= bars_from_buttons(area, VERTICAL_BUTTONS);
    if ((results & RESULT_BUTTON_2) && (results & RESULT_BUTTON_3))
      results |= bars_from_buttons(area, HORIZONTAL_BUTTONS);
  }
  if (filter_flags(area) & FILTER_FLAG_TRACK_SCROLL) results |= RESULT_SCROLL_TRACKING;
  if (!keep_hypertext_text(area, context, &results)) return 0;
  results_by_type(area, context, &results);
  results &= ~RESULTS_PASSING_ONE_LEVEL;
  if ((results & RESULT_SHEET) && (results & RESULT_TABCTR) && (context & CONTEXT_TABSHEET) == 0)
    make_tab_sheet(area);
  return own_result(area, context, results);
}

void structure_pass(Situation* situation) {
  if (situation->root != nullptr) structure_area(situation->root, 0, situation);
}
