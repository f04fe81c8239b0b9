// Small drawn arrows: rows of one colour below (or above) a one-pixel tip. Right and left
// arrows grow by one pixel a row to a widest row of 3 or more and shrink back to 1; up and
// down arrows grow by two pixels a row, one each side, to a widest row of 5 or 7. A match is a
// symbol candidate (kind 101) that the symbol finishing turns into a symbol or a symbol button.
#include "shape_info.h"
#include "shape_probes.h"

using namespace shape_probes;

namespace {

constexpr int WIDEST_POINTED_ROW = 7;

struct ARROW {
  RECT rect;
  Object* last_row;
};

bool is_row(Object* o, DWORD colour) { return is_solid_of(o, colour) && height(o) == 1; }

// Rows downwards from the tip sharing one edge: widths 1, 2, 3 ... and back down to 1.
bool sideways_rows(Solid* tip, bool same_left, ARROW* arrow) {
  Object* row = tip;
  int widest = 1;
  bool narrowing = false;
  for (;;) {
    Object* next = same_left ? bottom_left(row->left, row->bottom + 1)
                             : bottom_right(row->right, row->bottom + 1);
    if (!is_row(next, tip->colour)) break;
    int step = width(next) - width(row);
    if (!narrowing && step == -1) narrowing = true;
    else if (step != (narrowing ? -1 : 1)) break;
    row = next;
    if (width(row) > widest) widest = width(row);
    if (narrowing && width(row) == 1) break;
  }
  if (widest < 3 || width(row) != 1 || !narrowing) return false;
  long left = same_left ? tip->left : tip->right - widest;
  arrow->rect = {left, tip->top, left + widest, row->bottom};
  arrow->last_row = row;
  return true;
}

// Rows from the tip, each one pixel further left and two wider, down (up arrow) or up.
bool pointed_rows(Solid* tip, bool downwards, ARROW* arrow) {
  Object* row = tip;
  while (width(row) < WIDEST_POINTED_ROW) {
    Object* next = downwards ? bottom_left(row->left - 1, row->bottom + 1) : top_left(row->left - 1, row->top - 1);
    if (!is_row(next, tip->colour) || width(next) != width(row) + 2) break;
    row = next;
  }
  if (width(row) != 5 && width(row) != WIDEST_POINTED_ROW) return false;
  arrow->rect = downwards ? RECT{row->left, tip->top, row->right, row->bottom}
                          : RECT{row->left, row->top, row->right, tip->bottom};
  arrow->last_row = row;
  return true;
}

// Neither the pixel past the tip nor the pixel past the last row is of the arrow's colour.
bool stands_alone(Solid* tip, POINT beyond_tip, POINT beyond_last) {
  return !is_solid_of(object_at(beyond_tip.x, beyond_tip.y), tip->colour) &&
         !is_solid_of(object_at(beyond_last.x, beyond_last.y), tip->colour);
}

void add_symbol_candidate(Solid* tip, const RECT& rect, BYTE button, BYTE symbol) {
  SHAPEINFO* shape = add_shape(&rect, SHAPE_SYMBOL_CANDIDATE, button, 0, symbol, nullptr);
  if (shape == nullptr) return;
  shape->values.states[SHAPE_STATE_GREYED] = same_colour(tip->colour, shape_state.colours.grey_text) ? 2 : 1;
}

bool right_or_left(Solid* tip, bool right) {
  ARROW arrow;
  if (!sideways_rows(tip, right, &arrow)) return false;
  Object* last = arrow.last_row;
  if (!stands_alone(tip, {tip->left, tip->top - 1}, {last->left, last->bottom})) return false;
  add_symbol_candidate(tip, arrow.rect, right ? 3 : 2, right ? 1 : 5);
  return true;
}

bool up_or_down(Solid* tip, bool up) {
  ARROW arrow;
  if (!pointed_rows(tip, up, &arrow)) return false;
  Object* last = arrow.last_row;
  POINT beyond_tip = up ? POINT{tip->left, tip->top - 1} : POINT{tip->left, tip->bottom};
  POINT beyond_last = up ? POINT{last->left + 3, last->bottom} : POINT{last->left + 3, last->top - 1};
  if (!stands_alone(tip, beyond_tip, beyond_last)) return false;
  add_symbol_candidate(tip, arrow.rect, up ? 9 : 10, up ? 11 : 4);
  return true;
}

}  // namespace

bool recognise_arrow(Solid* tip) {
  if (right_or_left(tip, true) || right_or_left(tip, false) || up_or_down(tip, true)) return true;
  return up_or_down(tip, false);
}
