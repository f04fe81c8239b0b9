// The recognisers of the 3-D look that start from a vertical shadow or highlight line: raised
// buttons (also with a frame-colour outline), etched group frames, sunken or black-topped
// panels with their fill colour, and the tab controls that these lines lead to.
#include "shape_info.h"
#include "shape_probes.h"

using namespace shape_probes;

namespace {

int centre(long a, long b) { return static_cast<int>((a + b) / 2); }

// An etched group frame: a shadow line with a highlight line beside it on each side found.
bool etched_group(Solid* o, const RECT& bottom, const RECT& up) {
  const SHAPE_COLOURS& c = shape_state.colours;
  if (width(o) != 1) return false;
  Object* under = top_of(centre(bottom.left, bottom.right), bottom.bottom);
  if (!is_horizontal_line(under, c.highlight, 1) || !within_one(under->left, bottom.left) ||
      !within_one(under->right, bottom.right))
    return false;
  Object* beside = left_of(centre(o->top, o->bottom), o->right);
  if (!is_vertical_line(beside, c.highlight, 1) || !within_one(beside->top, o->top) ||
      !within_one(beside->bottom, o->bottom))
    return false;
  if (!is_vertical_line(right_of(centre(up.top, up.bottom), up.left), c.shadow, 1)) return false;
  RECT group = {bottom.left + 1, o->top + 1, bottom.right, bottom.top};
  add_shape(&group, SHAPE_GROUP, 0, 0, 0, nullptr);
  return true;
}

// The corner of an etched frame at the top of a shadow line: the panel test leaves it alone.
bool etched_corner(Solid* o, Object* top) {
  const SHAPE_COLOURS& c = shape_state.colours;
  if (width(o) != 1) return false;
  Object* under = top_of(centre(top->left, top->right), top->bottom);
  if (!is_horizontal_line(under, c.highlight, 1) || !within_one(under->left, top->left) ||
      !within_one(under->right, top->right))
    return false;
  Object* beside = left_of(centre(o->top, o->bottom), o->right);
  if (!is_vertical_line(beside, c.highlight, 1) || !within_one(beside->top, o->top) ||
      !within_one(beside->bottom, o->bottom))
    return false;
  Object* far_side = top_of(top->right - 1, top->bottom);
  if (!is_vertical_line(far_side, c.shadow, 1)) return false;
  return is_vertical_line(left_of(centre(far_side->top, far_side->bottom), far_side->right), c.highlight, 1);
}

// The panel's fill colour from the fill just inside its corner.
void take_fill_colour(SHAPEINFO* panel, const RECT& k) {
  Solid* fill = as_solid(top_left(k.left + 1, k.top + 1));
  if (fill == nullptr || fill->right != k.right || fill->bottom != k.bottom - 1) {
    fill = as_solid(top_left(k.left, k.top));
    if (fill == nullptr || fill->right != k.right + 1 || fill->bottom != k.bottom) return;
  }
  panel->values.value_struct[0] = colour_of(fill);
}

// The panel whose left side is the shadow line o.
void panel_test(Solid* o) {
  const SHAPE_COLOURS& c = shape_state.colours;
  if (shape_state.shapes_added != 0) return;
  Object* top = bottom_of(o->left, o->top);
  RECT k;
  if (is_solid_of(top, c.shadow)) {
    if (height(top) > 2 || etched_corner(o, top)) return;
    k = {o->left + 1, top->bottom, top->right - 1, o->bottom};
    for (Object* x = left_of(o->top, o->right); x != nullptr && x->right <= top->right;
         x = left_of(o->top, x->right)) {
      if (is_vertical_line(x, c.shadow, 2) && height(x) == height(o)) {
        k.right = x->right - 1;
        break;
      }
    }
  } else {
    Object* black_top = left_of(o->top, o->right);
    if (!is_horizontal_line(black_top, c.black, 1)) return;
    k = {black_top->left + 1, black_top->bottom, black_top->right - 1, o->bottom};
  }
  SHAPEINFO* panel = add_shape(&k, SHAPE_PANEL, 0, 0, 0, nullptr);
  if (panel != nullptr) take_fill_colour(panel, k);
}

// The bottom line below a shadow line: mode 1 a shadow line ending with it, mode 2 a
// frame-colour outline one pixel further right; 0 none.
int find_bottom_line(Solid* o, Object** bottom) {
  const SHAPE_COLOURS& c = shape_state.colours;
  *bottom = right_of(o->bottom, o->right);
  if (is_horizontal_line(*bottom, c.shadow, 2)) return 1;
  *bottom = right_of(o->bottom, o->right + 1);
  if (is_horizontal_line(*bottom, c.frame, 2)) return 2;
  return 0;
}

// The left side of the face above the bottom line, past a distinct light inner line and a
// face-coloured corner.
Object* left_side(Object* face, const RECT& bottom, int mode) {
  const SHAPE_COLOURS& c = shape_state.colours;
  Object* side = right_of(face->bottom - mode, face->left);
  if (is_distinct_light(side) && (side->left >= bottom.left || side->bottom >= bottom.bottom))
    side = right_of(face->bottom - 1, side->left);
  if (is_solid_of(side, c.face) && side->left == bottom.left && side->bottom == bottom.top)
    side = right_of(side->bottom - 1, side->left);
  return side;
}

// The top line above the left side's up-walk, past a black corner dot.
Object* top_line(const RECT& up) {
  const SHAPE_COLOURS& c = shape_state.colours;
  Object* top = bottom_of(up.right - 1, up.top);
  if (as_solid(top) != nullptr && width(top) == 1 && height(top) == 1 && is_solid_of(top, c.black)) {
    Object* beyond = top_right(up.right + 1, up.top - 1);
    if (is_solid_of(beyond, c.face) && height(beyond) == 1) top = bottom_of(up.right + 2, up.top);
  }
  return top;
}

// Steps 2 to 6 of the shadow-line recogniser: a raised button, an etched group, or tabs above.
void raised_frame(Solid* o, const RECT& bottom, int mode) {
  const SHAPE_COLOURS& c = shape_state.colours;
  Object* face = bottom_of(bottom.left + 3, bottom.top);
  if (face == nullptr) return;
  Object* side = left_side(face, bottom, mode);
  RECT up = {};
  if (!walk_up(side, c.highlight, &up)) return;
  if (!within_one(up.top, o->top)) {
    recognise_tabs_above({o, bottom, up});
    return;
  }
  Object* top = top_line(up);
  if (!is_solid_of(top, c.highlight) || etched_group(o, bottom, up)) return;
  if (top->right >= o->left && top->right <= o->left + 2) {
    RECT button = {bottom.left, o->top + 1, o->left, bottom.top};
    add_shape(&button, SHAPE_BUTTON, 0, 0, 0, nullptr);
  } else {
    recognise_tabs_above({o, bottom, up});
  }
}

}  // namespace

void recognise_shadow_line(Solid* o) {
  shape_state.shapes_added = 0;
  Object* bottom = nullptr;
  int mode = find_bottom_line(o, &bottom);
  if (mode != 0) raised_frame(o, bottom->rect(), mode);
  if (mode != 1) panel_test(o);
}

void recognise_highlight_line(Solid* o) {
  const SHAPE_COLOURS& c = shape_state.colours;
  Object* top = left_of(o->top - 1, o->left);
  if (!is_horizontal_line(top, c.highlight, 2)) return;
  Object* inner = top_of(top->right - 4, top->bottom);
  if (inner == nullptr) return;
  Object* side = left_of(inner->top, inner->right);
  if (is_distinct_light(side) && (side->right < top->right || side->top < top->top))
    side = left_of(inner->top, side->right);
  RECT down = {};
  if (!walk_down(side, c.shadow, &down)) return;
  TAB_EDGES edges = {o, top->rect(), down};
  if (!within_one(down.bottom, o->bottom)) {
    recognise_tabs_below(edges);
    return;
  }
  Object* under = top_of(down.left, down.bottom);
  if (is_solid_of(under, c.shadow) && !within_one(under->left + 1, o->right)) recognise_tabs_below(edges);
}
