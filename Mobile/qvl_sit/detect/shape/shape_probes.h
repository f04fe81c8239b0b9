// What the frame, control and symbol recognisers share: neighbour probes over the detector's
// object list (exact pixel geometry, right and bottom exclusive), colour and line tests, and
// the two edge walks that follow a vertical line made of several objects.
#pragma once

#include <windows.h>

#include "object_list.h"
#include "shape_detector.h"
#include "solid.h"

namespace shape_probes {

inline ObjectList* objects() { return shape_state.objects; }

// The object whose left (right) edge is at x and whose rows hold y.
inline Object* left_of(int y, int x) { return objects()->Locate_object_left(y, x); }
inline Object* right_of(int y, int x) { return objects()->Locate_object_right(y, x); }
// The object whose top (bottom) edge is at y and whose columns hold x.
inline Object* top_of(int x, int y) { return objects()->Locate_object_top(x, y); }
inline Object* bottom_of(int x, int y) { return objects()->Locate_object_bottom(x, y); }
// The object with those two edges at (x, y).
inline Object* top_left(int x, int y) { return objects()->Locate_object_topleft(x, y); }
inline Object* top_right(int x, int y) { return objects()->Locate_object_topright(x, y); }
inline Object* bottom_left(int x, int y) { return objects()->Locate_object_bottomleft(x, y); }
inline Object* bottom_right(int x, int y) { return objects()->Locate_object_bottomright(x, y); }
// Of the objects whose top is at y, the one with the smallest left in [from, to).
inline Object* first_in_range_on_row(int from, int to, int y) {
  return objects()->Locate_first_object_range_top(from, to, y);
}
// The newest object covering the pixel.
inline Object* object_at(int x, int y) { return objects()->Locate_object(x, y); }

inline Solid* as_solid(Object* object) {
  return object != nullptr && object->kind() == OBJECT_KIND_SOLID ? static_cast<Solid*>(object) : nullptr;
}

constexpr DWORD MODEL_COLOUR_BITS = 0x00FFFFFF;
constexpr DWORD NO_COLOUR = 0xFE000000;

// The model colour of a solid (its top byte tells how it was drawn).
inline DWORD colour_of(const Solid* solid) { return solid->colour & MODEL_COLOUR_BITS; }
inline bool same_colour(DWORD a, DWORD b) {
  return a != NO_COLOUR && b != NO_COLOUR && ((a ^ b) & MODEL_COLOUR_BITS) == 0;
}
inline bool is_solid_of(Object* object, DWORD colour) {
  Solid* solid = as_solid(object);
  return solid != nullptr && same_colour(solid->colour, colour);
}

inline int width(const Object* o) { return o->right - o->left; }
inline int height(const Object* o) { return o->bottom - o->top; }
inline bool within_one(long a, long b) { return a - b <= 1 && b - a <= 1; }

// A horizontal (vertical) line of the colour at most `thickness` high (wide).
inline bool is_horizontal_line(Object* o, DWORD colour, int thickness) {
  return is_solid_of(o, colour) && height(o) <= thickness;
}
inline bool is_vertical_line(Object* o, DWORD colour, int thickness) {
  return is_solid_of(o, colour) && width(o) <= thickness;
}

// The light colour counts as its own only where it differs from the face colour.
inline bool is_distinct_light(Object* o) {
  const SHAPE_COLOURS& c = shape_state.colours;
  return is_solid_of(o, c.light) && !same_colour(c.light, c.face);
}

// A vertical line followed upwards along its right edge: left the largest left met, top the
// last top, right and bottom the first object's. True when it took at least one object.
bool walk_up(Object* from, DWORD colour, RECT* box);
// A vertical line followed downwards along its left edge: left and top the first object's,
// right the smallest right met, bottom the last bottom.
bool walk_down(Object* from, DWORD colour, RECT* box);

}  // namespace shape_probes

// The recognisers of one object each, run by the object walk.
void recognise_shadow_line(Solid* line);
void recognise_highlight_line(Solid* line);
void recognise_black_frame(Solid* side);
// True when an arrow was made with the pixel as its tip.
bool recognise_arrow(Solid* tip);
void recognise_float_frame(Solid* line);
void recognise_picture(class Bitmap* piece);
void finish_symbols();

// The tab controls, from the page's sides that the line recognisers found.
struct TAB_EDGES {
  Solid* side;       // the page's right inner shadow (tabs above), left highlight (tabs below)
  RECT across;       // the bottom line (tabs above), the top line (tabs below)
  RECT walked;       // the up-walk of the left highlight, the down-walk of the right shadow
};
void recognise_tabs_above(const TAB_EDGES& edges);
void recognise_tabs_below(const TAB_EDGES& edges);
