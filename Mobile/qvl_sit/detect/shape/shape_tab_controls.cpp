// Tab controls: a page of at least 80 x 80 pixels with its tab row above or below, found from
// the page's sides. Four shapes are made: the tab row, the selected tab, the page, and the
// whole control.
#include <algorithm>

#include "shape_info.h"
#include "shape_probes.h"

using namespace shape_probes;

namespace {

constexpr int MINIMUM_PAGE = 80;
constexpr int MINIMUM_TAB = 8;
constexpr int MAXIMUM_TAB_LINE = 4;
constexpr int WINDOW_MARGIN = 2;

// A page-edge probe counts in the colour of the page's edge, or in the light colour where
// the page's own edge is not light.
bool counts_as_edge(Object* probe, DWORD edge_colour, const Solid* edge) {
  const SHAPE_COLOURS& c = shape_state.colours;
  if (is_solid_of(probe, edge_colour)) return true;
  return is_solid_of(probe, c.light) && !same_colour(edge->colour, c.light);
}

void add_tab_control(const RECT& row, const RECT& tab, const RECT& page) {
  add_shape(&row, SHAPE_TAB_ROW, 0, 0, 0, nullptr);
  add_shape(&tab, SHAPE_SELECTED_TAB, 0, 2, 0, nullptr);
  add_shape(&page, SHAPE_TAB_PAGE, 0, 0, 0, nullptr);
  RECT whole;
  UnionRect(&whole, &page, &row);
  add_shape(&whole, SHAPE_TAB_SHEET, 0, 0, 0, nullptr);
}

bool is_row_border(Object* o) {
  const SHAPE_COLOURS& c = shape_state.colours;
  return is_solid_of(o, c.highlight) || is_solid_of(o, c.shadow) || is_solid_of(o, c.black);
}

// The page's top edge where it meets the right side: a solid, or null.
Solid* page_top_edge(const TAB_EDGES& e) {
  Object* x = left_of(e.walked.top, e.walked.right);
  while (x != nullptr && x->right != e.side->left) {
    if (is_distinct_light(x) && width(x) == 1) x = left_of(x->top, x->right);
    else if (x->bottom >= e.across.top) return nullptr;
    else x = top_left(x->left, x->bottom);
  }
  return as_solid(x);
}

// The selected tab's line above the page at column `centre`, searched upwards from y; its
// bottom edge, or -1.
long tab_line_above(int centre, long y, long* line_top) {
  const SHAPE_COLOURS& c = shape_state.colours;
  while (y > shape_state.window_rect.top + WINDOW_MARGIN) {
    Object* o = bottom_of(centre, y);
    if (o == nullptr) return -1;
    if (is_solid_of(o, c.highlight)) {
      if (height(o) >= MAXIMUM_TAB_LINE) return -1;
      *line_top = o->top;
      return o->bottom;
    }
    y = o->top;
  }
  return -1;
}

// The tab row's top: upwards from y past the borders of the tabs, to an object that spans
// the whole row.
long tab_row_top(int centre, long y, long row_left, long row_right) {
  while (y > shape_state.window_rect.top + WINDOW_MARGIN) {
    Object* o = bottom_of(centre, y);
    if (o == nullptr) break;
    if (!is_row_border(o) && o->left <= row_left && o->right >= row_right) break;
    y = o->top;
  }
  return y;
}

// The page's bottom edge where it meets the left side, for tabs below.
Solid* page_bottom_edge(const TAB_EDGES& e) {
  Object* x = right_of(e.walked.bottom - 1, e.walked.left);
  while (x != nullptr && x->left != e.side->right) {
    if (is_distinct_light(x) && width(x) == 1) x = right_of(x->bottom - 1, x->left);
    else if (x->top < e.across.bottom) return nullptr;
    else x = bottom_right(x->right, x->top);
  }
  return as_solid(x);
}

long tab_line_below(int centre, long y, long* line_bottom) {
  const SHAPE_COLOURS& c = shape_state.colours;
  while (y <= shape_state.window_rect.bottom - WINDOW_MARGIN) {
    Object* o = top_of(centre, y);
    if (o == nullptr) return -1;
    if (is_solid_of(o, c.shadow)) {
      if (height(o) >= MAXIMUM_TAB_LINE) return -1;
      *line_bottom = o->bottom;
      return o->top;
    }
    y = o->bottom;
  }
  return -1;
}

long tab_row_bottom(int centre, long y, long row_left, long row_right) {
  while (y <= shape_state.window_rect.bottom - WINDOW_MARGIN) {
    Object* o = top_of(centre, y);
    if (o == nullptr) break;
    if (!is_row_border(o) && o->left < row_left && o->right > row_right) break;
    y = o->bottom;
  }
  return y;
}

}  // namespace

void recognise_tabs_above(const TAB_EDGES& e) {
  const SHAPE_COLOURS& c = shape_state.colours;
  const RECT& bottom = e.across;
  const RECT& up = e.walked;
  if (bottom.right - bottom.left < MINIMUM_PAGE || up.bottom - up.top < MINIMUM_PAGE) return;
  Solid* edge = page_top_edge(e);
  if (edge == nullptr) return;
  RECT page = {up.right, edge->top, e.side->left - 1, bottom.top};
  Object* a = bottom_of(up.right + 4, edge->top);
  Object* b = bottom_of(e.side->left - 4, edge->top);
  if (as_solid(a) == nullptr || as_solid(b) == nullptr || a == b) return;
  bool a_counts = counts_as_edge(a, c.highlight, edge);
  bool b_counts = counts_as_edge(b, c.highlight, edge);
  RECT tab = {up.right, 0, b->left - 1, edge->top};
  if (a_counts) tab.left = a->right, tab.right = b_counts ? b->left - 1 : e.side->left - 1;
  else if (!b_counts) return;
  if (tab.right - tab.left < MINIMUM_TAB) return;
  int centre = static_cast<int>((tab.left + tab.right) / 2);
  long line_top = 0;
  long line_bottom = tab_line_above(centre, edge->top, &line_top);
  if (line_bottom < 0) return;
  tab.top = line_bottom + 1;
  page.right += 1;
  RECT row = {up.right, 0, page.right, edge->top};
  row.top = tab_row_top(centre, line_top, row.left, row.right);
  add_tab_control(row, tab, page);
}

void recognise_tabs_below(const TAB_EDGES& e) {
  const SHAPE_COLOURS& c = shape_state.colours;
  const RECT& top = e.across;
  const RECT& down = e.walked;
  if (top.right - top.left < MINIMUM_PAGE || down.bottom - down.top < MINIMUM_PAGE) return;
  Solid* edge = page_bottom_edge(e);
  if (edge == nullptr) return;
  RECT page = {e.side->right, top.bottom, down.left - 1, edge->bottom};
  Object* a = top_of(down.left - 5, edge->bottom);
  Object* b = top_of(e.side->right + 3, edge->bottom);
  if (as_solid(a) == nullptr || as_solid(b) == nullptr || a == b) return;
  bool a_counts = counts_as_edge(a, c.shadow, edge);
  bool b_counts = counts_as_edge(b, c.shadow, edge);
  RECT tab = {b->right + 1, edge->bottom, down.left - 1, 0};
  if (a_counts) tab.right = a->left, tab.left = b_counts ? b->right + 1 : e.side->right;
  else if (!b_counts) return;
  if (tab.right - tab.left < MINIMUM_TAB) return;
  int centre = static_cast<int>((tab.left + tab.right) / 2);
  long line_bottom = 0;
  long line_top = tab_line_below(centre, edge->bottom, &line_bottom);
  if (line_top < 0) return;
  tab.bottom = line_top - 1;
  page.right += 1;
  RECT row = {e.side->right, edge->bottom, page.right, 0};
  row.bottom = tab_row_bottom(centre, line_bottom, row.left, row.right);
  add_tab_control(row, tab, page);
}
