// Placing a text shape into its window's tree: it goes down into the shapes that hold it,
// lifts the top of a group box whose caption it is, and is split where it crosses a shape's
// edge so that each part lands in the shape it lies in.
#include <new>

#include "mstring.h"
#include "shape_detector.h"
#include "shape_info.h"
#include "shape_probes.h"
#include "shape_tree.h"
#include "wininfo.h"

namespace {

// The text's own rectangle straddles the group box's top edge, within its sides.
bool is_caption_of(const SHAPEINFO* text, const SHAPEINFO* group) {
  if (group->kind != SHAPE_GROUP) return false;
  const RECT& t = text->text->loc.rectangle;
  const RECT& g = group->loc.rectangle;
  return t.top < g.top && g.top < t.bottom && t.bottom <= g.bottom && t.left >= g.left &&
         t.right <= g.right;
}

void lift_group_top(SHAPEINFO* group, long top) {
  RECT r = group->loc.rectangle;
  r.top = top;
  copy_loc(&group->loc, &r);
}

POINT position_of(const MCHAR* c) { return POINT{c->ref_x, c->ref_y}; }

// The first stored character at or after `from` whose position lies in (or, with `in` false,
// outside) the location; the text's length when none does.
int first_where(const MSTRING* text, int from, const location* where, bool in) {
  for (int i = from; i < text->length; ++i) {
    POINT p = position_of(text->GetPhysChar(i));
    if ((pointin_loc(&p, where) != FALSE) == in) return i;
  }
  return text->length;
}

// A text shape of the characters first..end - 1 of `from`'s text, with `from`'s rectangle
// between the edges given; null when it cannot be made.
SHAPEINFO* part_shape(const SHAPEINFO* from, int first, int end, long left, long right) {
  auto* text = new MSTRING(from->text->direction);
  if (text == nullptr) return nullptr;
  if (!text->append_part(from->text, first, end - first)) {
    delete text;
    return nullptr;
  }
  RECT r = from->loc.rectangle;
  r.left = left;
  r.right = right;
  SHAPEINFO* shape = new_text_shape(text, r, from->map, from->process, from->map_count);
  if (shape == nullptr) delete text;
  return shape;
}

void insert_behind(SHAPEINFO* listed, SHAPEINFO* part) {
  if (part == nullptr) return;
  part->side_next = listed->side_next;
  listed->side_next = part;
}

// Splits the text at the shape's edges: the characters before `first` and from `end` on
// become text shapes of their own, right behind it in the text list.
void split_text(SHAPEINFO* text, int first, int end) {
  MSTRING* whole = text->text;
  long right = text->loc.rectangle.right;
  long left = text->loc.rectangle.left;
  if (end < whole->length) insert_behind(text, part_shape(text, end, whole->length, whole->GetPhysChar(end)->ref_x, right));
  if (first > 0) insert_behind(text, part_shape(text, 0, first, left, whole->GetPhysChar(first - 1)->ref_x + 1));
  auto* kept = new MSTRING(whole->direction);
  if (kept == nullptr || !kept->append_part(whole, first, end - first)) {
    delete kept;
    return;
  }
  RECT r = text->loc.rectangle;
  r.left = kept->GetPhysChar(0)->ref_x;
  r.right = kept->GetPhysChar(kept->length - 1)->ref_x + 1;
  copy_loc(&text->loc, &r);
  delete whole;
  text->text = kept;
}

enum STEP { STEP_NEXT, STEP_INTO };

// What the text does with one child C of the current node.
STEP against_child(SHAPEINFO* text, SHAPEINFO* c) {
  int relation = rect_compare_loc(&text->loc.rectangle, &c->loc, 0);
  bool caption = is_caption_of(text, c);
  if (relation == 1 || relation == 2 || caption) {
    if (caption) lift_group_top(c, text->text->loc.rectangle.top);
    return STEP_INTO;
  }
  if (relation == 0) return STEP_NEXT;
  int first = first_where(text->text, 0, &c->loc, true);
  if (first == text->text->length) {
    loc_diff_loc(&text->loc, &c->loc);
    return STEP_NEXT;
  }
  int end = first_where(text->text, first + 1, &c->loc, false);
  split_text(text, first, end);
  return STEP_INTO;
}

// The child that the text goes down into; null when it stays at this level.
SHAPEINFO* step_down(DETINFO* node, SHAPEINFO* text) {
  for (SHAPEINFO* c = as_shape(node->first_child_record()); c != nullptr; c = as_shape(c->next_record())) {
    if (c->kind == SHAPE_TEXT) return nullptr;
    if (against_child(text, c) == STEP_INTO) return c;
  }
  return nullptr;
}

void settle_in(DETINFO* node, SHAPEINFO* text) {
  text->add_to_tail(node);
  copy_loc(&text->loc, &text->text->loc);
  location_combine_loc(&text->loc, &node->loc, RGN_AND);
  SHAPEINFO* button = as_shape(node);
  if (button == nullptr || button->kind != SHAPE_BUTTON) return;
  BYTE& greyed = button->values.states[SHAPE_STATE_GREYED];
  if (greyed != 0) return;
  const MCHAR* first = text->text->Get(0);
  greyed = first != nullptr && shape_probes::same_colour(first->colour, shape_state.colours.grey_text) ? 2 : 1;
}

}  // namespace

void place_text_shape(WININFO* window, SHAPEINFO* text) {
  if (text == nullptr || text->text == nullptr || text->text->length == 0) return;
  DETINFO* node = window;
  for (SHAPEINFO* into = step_down(node, text); into != nullptr; into = step_down(node, text)) node = into;
  settle_in(node, text);
}
