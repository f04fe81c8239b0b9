// Floating frames: a block framed by lines of two colours (light top-left, dark bottom-right,
// or mirrored for right-to-left layouts) around a face of a third. Its inside becomes two
// float focus candidates of the shape handle for the focus rules.
#include "focus_classes.h"
#include "shape_probes.h"

using namespace shape_probes;

namespace {

constexpr int MINIMUM_SIDE = 5;
constexpr int MINIMUM_LINE = 9;
constexpr int CONTINUATION_GAP = 5;
constexpr unsigned long FLOAT_METHOD_FIRST = 9;
constexpr unsigned long FLOAT_METHOD_SECOND = 8;

bool is_wide_solid(Object* o) { return as_solid(o) != nullptr && width(o) > MINIMUM_LINE; }

Solid* top_line_of(Solid* o) {
  Object* top = top_left(o->left, o->top - 1);
  if (top == nullptr) top = top_left(o->right, o->top);
  return is_wide_solid(top) ? as_solid(top) : nullptr;
}

Solid* right_line_of(const Solid* top, const Solid* o) {
  Object* right = top_right(top->right + 1, top->top);
  if (as_solid(right) == nullptr || width(right) != 1) {
    right = top_right(top->right + 2, top->bottom);
    if (right == nullptr) right = top_right(top->right + 2, top->top);
    if (right == nullptr || width(right) != 2) return nullptr;
  }
  Solid* solid = as_solid(right);
  return solid != nullptr && solid->bottom == o->bottom ? solid : nullptr;
}

// The bottom line may reach further right than the right line when a step in the frame
// continues it: a short line in the left side's colour and a second right side.
Solid* continue_right_line(Solid* right, const Solid* bottom, const Solid* o) {
  if (bottom->right == right->right) return right;
  if (bottom->right <= right->right + CONTINUATION_GAP) return nullptr;
  Solid* step = as_solid(top_left(right->right, right->top));
  if (step == nullptr || height(step) != 1 || !same_colour(step->colour, o->colour)) return nullptr;
  Solid* far_side = as_solid(top_right(step->right + 1, right->top));
  if (far_side == nullptr || far_side->bottom != o->bottom || far_side->right != bottom->right) return nullptr;
  return far_side;
}

bool frame_coloured(Object* o) { return is_solid_of(o, shape_state.colours.frame); }

void add_candidates(const RECT& inner, const FLOATCOLOUR& colours) {
  SHAPEHANDLE* handle = shape_state.handle;
  if (handle == nullptr) return;
  for (unsigned long method : {FLOAT_METHOD_FIRST, FLOAT_METHOD_SECOND}) {
    auto* focus = new OSMFloatFocus(method, &handle->floating.list);
    if (focus == nullptr) return;
    copy_loc(&focus->loc, &inner);
    focus->colours = colours;
  }
}

}  // namespace

void recognise_float_frame(Solid* o) {
  if (height(o) <= MINIMUM_SIDE) return;
  Solid* face = as_solid(left_of((o->top + o->bottom) / 2, o->right));
  if (face == nullptr) return;
  DWORD f = colour_of(face);
  Solid* bottom = as_solid(bottom_left(o->right - 1, o->bottom + 1));
  if (!is_wide_solid(bottom) || same_colour(o->colour, f) || same_colour(bottom->colour, f)) return;
  Solid* top = top_line_of(o);
  if (top == nullptr) return;
  Solid* right = right_line_of(top, o);
  if (right == nullptr) return;
  right = continue_right_line(right, bottom, o);
  if (right == nullptr) return;
  if (frame_coloured(top_of(bottom->left, bottom->bottom)) || frame_coloured(left_of(right->top, right->right)))
    return;
  DWORD left_colour = colour_of(o), bottom_colour = colour_of(bottom);
  DWORD top_colour = colour_of(top), right_colour = colour_of(right);
  FLOATCOLOUR colours = {0, bottom_colour, f, 0};
  if (left_colour != bottom_colour && left_colour == top_colour && right_colour == bottom_colour) {
    colours.topleft = left_colour;
  } else if (left_colour == bottom_colour && right_colour == top_colour && right_colour != bottom_colour) {
    colours.topleft = right_colour;
    colours.orientation = 1;
  } else {
    return;
  }
  RECT inner = {o->right, top->bottom, right->left, bottom->top};
  add_candidates(inner, colours);
}
