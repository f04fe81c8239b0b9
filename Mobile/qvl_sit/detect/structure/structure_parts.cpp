// The repairs of the structure pass that make or take parts: scroll bars and spin controls
// from arrow buttons, the parts that lists and edit fields take on their edges, tab sheets and
// their tab rows, and the cells of boxed tables.
#include "area_tree.h"
#include "structure_bits.h"
#include "tree_fixups.h"

namespace {

// Pixels between two arrow buttons above which they are the ends of a scroll bar.
constexpr long SPIN_GAP = 5;
// How far inside a field's sides a part must lie to stay a part of its own.
constexpr long EDGE_MARGIN = 5;
constexpr BYTE VERTICAL = 2;
constexpr BYTE HORIZONTAL = 1;

struct PairKind {
  BYTE first_code;   // the button whose partner is looked for
  BYTE second_code;
  BYTE orientation;
};
const PairKind pair_kinds[] = {{10, 9, VERTICAL}, {3, 2, HORIZONTAL}};

bool is_button(Area* area, BYTE code) {
  return area->type == BUTTON && area_state(area, AREA_STATE::button) == code;
}

bool is_scroll_bar(Area* area, BYTE orientation) {
  return area->type == SCROLL && area_state(area, AREA_STATE::orientation) == orientation;
}

// The same left and right edges (vertical pairs), or top and bottom (horizontal pairs).
bool same_edges(const RECT& a, const RECT& b, BYTE orientation) {
  if (orientation == VERTICAL) return a.left == b.left && a.right == b.right;
  return a.top == b.top && a.bottom == b.bottom;
}

// The pair's two buttons in screen order: `before` is the upper (the left) one.
struct ButtonPair {
  Area* before;
  Area* after;
  BYTE orientation;
  long gap() const {
    const RECT& a = before->loc.rectangle;
    const RECT& b = after->loc.rectangle;
    return orientation == VERTICAL ? b.top - a.bottom - 1 : b.left - a.right - 1;
  }
  RECT span() const {
    RECT r = after->loc.rectangle;
    if (orientation == VERTICAL)
      r.top = before->loc.rectangle.top;
    else
      r.left = before->loc.rectangle.left;
    return r;
  }
  bool between(const Area* button) const {
    const RECT& r = button->loc.rectangle;
    if (orientation == VERTICAL)
      return r.top >= before->loc.rectangle.bottom && r.bottom <= after->loc.rectangle.top;
    return r.left >= before->loc.rectangle.right && r.right <= after->loc.rectangle.left;
  }
};

// The partner of `first` among the children; vertical pairs in either order, horizontal ones
// only with the second button to the left.
bool find_pair(Area* parent, Area* first, const PairKind& kind, ButtonPair* pair) {
  const RECT& f = first->loc.rectangle;
  for (Area* c = parent->first_child_area(); c != nullptr; c = c->next_area()) {
    if (!is_button(c, kind.second_code) || !same_edges(f, c->loc.rectangle, kind.orientation))
      continue;
    const RECT& s = c->loc.rectangle;
    if (kind.orientation == HORIZONTAL && s.left >= f.left) continue;
    bool first_before = kind.orientation == VERTICAL ? f.top < s.top : false;
    *pair = {first_before ? first : c, first_before ? c : first, kind.orientation};
    return true;
  }
  return false;
}

void hide_buttons_between(Area* parent, const ButtonPair& pair) {
  const RECT& edges = pair.after->loc.rectangle;
  for (Area* c = parent->first_child_area(); c != nullptr; c = c->next_area())
    if (is_button(c, 1) && same_edges(c->loc.rectangle, edges, pair.orientation) &&
        pair.between(c))
      hide_area(c);
}

// A scroll bar (wide gap) or a spin control over the pair; its result bits.
DWORD bar_of_pair(Area* parent, const ButtonPair& pair, Area* holder) {
  bool scroll = pair.gap() > SPIN_GAP;
  Area* bar = make_area_like(pair.after, scroll ? SCROLL : SPIN);
  if (bar == nullptr) return 0;
  RECT span = pair.span();
  init_loc(&bar->loc, &span);
  area_state(bar, AREA_STATE::orientation) = pair.orientation;
  bar->add_to_tail(holder);
  hide_area(pair.before);
  hide_area(pair.after);
  if (!scroll) return RESULT_SPIN;
  hide_buttons_between(parent, pair);
  return pair.orientation == VERTICAL ? RESULT_VERTICAL_SCROLL : RESULT_HORIZONTAL_SCROLL;
}

// Lies on the field's edges: not 5 pixels inside both sides.
bool beside_sides(const RECT& part, const RECT& field) {
  return !(part.left >= field.left + EDGE_MARGIN && part.right <= field.right - EDGE_MARGIN);
}

// Reaches within 5 pixels of the field's top and bottom.
bool spans_height(const RECT& part, const RECT& field) {
  return part.bottom > field.bottom - EDGE_MARGIN && part.top < field.top + EDGE_MARGIN;
}

void take_part(Area* part) {
  part->flags |= AREA_FLAG_ATTACHED_HIDDEN;
  hide_subtree(part);
}

// Each child that `fits` becomes a part of the field; true when one did.
template <typename Fits>
bool take_parts(Area* field, Fits fits) {
  bool taken = false;
  for (Area* c = field->first_child_area(); c != nullptr; c = c->next_area()) {
    if (!fits(c)) continue;
    take_part(c);
    taken = true;
  }
  return taken;
}

RECT strip_beside(const RECT& outer, const RECT& inner) {
  long horizontal = (inner.left - outer.left) + (outer.right - inner.right);
  long vertical = (inner.top - outer.top) + (outer.bottom - inner.bottom);
  if (horizontal > vertical) {
    if (inner.left - outer.left >= outer.right - inner.right)
      return RECT{outer.left, outer.top, inner.left, outer.bottom};
    return RECT{inner.right, outer.top, outer.right, outer.bottom};
  }
  if (inner.top - outer.top >= outer.bottom - inner.bottom)
    return RECT{outer.left, outer.top, outer.right, inner.top};
  return RECT{outer.left, inner.bottom, outer.right, outer.bottom};
}

bool rect_inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace

DWORD bars_from_buttons(Area* area, BUTTON_PAIRS pairs) {
  const PairKind& kind = pair_kinds[pairs];
  Area* holder = new Area(area);
  if (holder == nullptr) return 0;
  DWORD made = 0;
  for (Area* c = area->first_child_area(); c != nullptr; c = c->next_area()) {
    ButtonPair pair;
    if (is_button(c, kind.first_code) && find_pair(area, c, kind, &pair))
      made |= bar_of_pair(area, pair, holder);
  }
  insert_collected(holder, area);
  return made;
}

void attach_scroll_parts(Area* area, DWORD* results) {
  const RECT field = area->loc.rectangle;
  BYTE& open = area_state(area, AREA_STATE::open);
  BYTE& scroll = area_state(area, AREA_STATE::scroll);
  if ((*results & RESULT_SPIN) && open == 0 &&
      take_parts(area, [&](Area* c) {
        return c->type == SPIN && beside_sides(c->loc.rectangle, field) &&
               spans_height(c->loc.rectangle, field);
      }))
    open = 2;
  if ((*results & RESULT_BUTTON_10) && open == 0 &&
      take_parts(area, [&](Area* c) {
        return is_button(c, 10) && beside_sides(c->loc.rectangle, field) &&
               spans_height(c->loc.rectangle, field);
      }))
    open = 1;
  if ((*results & RESULT_VERTICAL_SCROLL) &&
      take_parts(area, [&](Area* c) {
        return is_scroll_bar(c, VERTICAL) && beside_sides(c->loc.rectangle, field);
      }))
    scroll = static_cast<BYTE>((scroll & 4) | 2);
  if ((*results & RESULT_HORIZONTAL_SCROLL) &&
      take_parts(area, [&](Area* c) {
        return is_scroll_bar(c, HORIZONTAL) && c->loc.rectangle.bottom > field.bottom - EDGE_MARGIN;
      }))
    scroll = static_cast<BYTE>((scroll & 2) | 4);
  *results &= ~(RESULT_BUTTON_10 | RESULT_SPIN);
}

void complete_tab_sheet(Area* tab_sheet, DWORD results) {
  if ((results & RESULT_TABCTR) || (results & RESULT_SHEET) == 0) return;
  Area* sheet = Area::find_type(tab_sheet->first_child_area(), SHEET);
  if (sheet == nullptr) return;
  Area* tab_row = make_area_like(sheet, TABCTR);
  if (tab_row == nullptr) return;
  copy_loc(&tab_row->loc, &tab_sheet->loc);
  loc_diff_loc(&tab_row->loc, &sheet->loc);
  if (tab_row->loc.region != nullptr && sheet->loc.region == nullptr &&
      tab_sheet->loc.region == nullptr &&
      rect_inside(sheet->loc.rectangle, tab_row->loc.rectangle)) {
    RECT strip = strip_beside(tab_sheet->loc.rectangle, sheet->loc.rectangle);
    copy_loc(&tab_row->loc, &strip);
  }
  if (location_empty(&tab_row->loc)) {
    delete_Area(&tab_row);
    return;
  }
  insert_area(tab_sheet, &tab_row);
}

void make_tab_sheet(Area* area) {
  Area* first = area->first_child_area();
  Area* tab_row = Area::find_type(first, TABCTR);
  Area* sheet = Area::find_type(first, SHEET);
  if (tab_row == nullptr || sheet == nullptr) return;
  Area* tab_sheet = make_area_like(tab_row, TABSHEET);
  if (tab_sheet == nullptr) return;
  copy_loc(&tab_sheet->loc, &tab_row->loc);
  location_combine_loc(&tab_sheet->loc, &sheet->loc, RGN_OR);
  tab_sheet->add_to_tail(area);
  tab_row->disconnect_add_to_tail(tab_sheet);
  sheet->disconnect_add_to_tail(tab_sheet);
}

void cell_results(Area* cell, DWORD context, DWORD* results) {
  if (context & CONTEXT_BOXED_TABLE) {
    cell->type = CONTAINER;
    cell->flags |= AREA_FLAG_VCON;
  }
  if ((context & CONTEXT_HYPERTEXT) == 0 || (context & CONTEXT_TABLE_OF_CELLS) == 0) return;
  if (cell->type != CONTAINER) return;
  Area* only = cell->first_child_area();
  bool silent = only == nullptr ||
                (only->next == nullptr && (only->flags & AREA_FLAG_HIDDEN) == AREA_FLAG_HIDDEN);
  if (!silent) return;
  hide_area(cell);
  *results |= RESULT_SAYS_NOTHING;
}
