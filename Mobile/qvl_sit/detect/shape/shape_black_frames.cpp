// Black frames: a black left side with a black top and bottom line reaching to the right. A
// frame closed by a black right side under its top line's end is a group frame (kind 1); a box
// whose right side stands short of its top line's end is kind 6.
#include <algorithm>

#include "shape_info.h"
#include "shape_probes.h"

using namespace shape_probes;

namespace {

// The left side followed down along its right edge; its box's left is the largest left met.
RECT follow_left_side(Solid* o) {
  const DWORD black = shape_state.colours.black;
  RECT box = o->rect();
  for (Object* next = right_of(box.bottom, box.right); is_solid_of(next, black);
       next = right_of(box.bottom, box.right)) {
    box.left = std::max<long>(box.left, next->left);
    box.bottom = next->bottom;
  }
  return box;
}

bool reaches_past(Object* line, const RECT& box) {
  return is_solid_of(line, shape_state.colours.black) && line->right > box.right + 1;
}

// The right side: a black line from the interior's top down to its bottom, searched from the
// left along the interior's top row.
Object* find_right_side(const RECT& interior, long limit) {
  const DWORD black = shape_state.colours.black;
  for (Object* x = first_in_range_on_row(interior.left, limit, interior.top); x != nullptr;
       x = first_in_range_on_row(x->right, limit, interior.top)) {
    RECT walked = {};
    if (walk_down(x, black, &walked) && walked.bottom == interior.bottom) return x;
  }
  return nullptr;
}

}  // namespace

void recognise_black_frame(Solid* o) {
  const SHAPE_COLOURS& c = shape_state.colours;
  RECT box = follow_left_side(o);
  Object* top = bottom_of(box.right - 1, box.top);
  Object* bottom = top_of(box.right - 1, box.bottom);
  if (!reaches_past(top, box) || !reaches_past(bottom, box)) return;
  RECT interior = {box.right, top->bottom, 0, bottom->top};
  Object* side = find_right_side(interior, std::max(top->right, bottom->right));
  if (side == nullptr) return;
  interior.right = side->left;
  if (side->left < top->right - 1) {
    add_shape(&interior, SHAPE_OPEN_BOX, 0, 0, 0, nullptr);
    return;
  }
  // Above a group frame lies nothing, or the highlight of an etched look.
  Object* above = bottom_of(static_cast<int>((box.left + side->right) / 2), top->top);
  if (is_horizontal_line(top_right(side->left + 1, interior.top - 1), c.black, 1) &&
      (above == nullptr || is_solid_of(above, c.highlight)))
    add_shape(&interior, SHAPE_GROUP, 0, 0, 0, nullptr);
}
