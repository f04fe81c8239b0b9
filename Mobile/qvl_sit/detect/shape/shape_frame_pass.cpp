// The first recognition pass of the shape detector: every object of the model's object list is
// offered to the recognisers of its kind, thin lines that follow a fill move to the head of
// the list (where the table detector reads them), and the symbol candidates are finished.
#include <algorithm>

#include "bitmap.h"
#include "shape_info.h"
#include "shape_probes.h"
#include "system_colours.h"
#include "wininfo.h"

using namespace shape_probes;

namespace {

// The system colours by their platform index (without the index flag).
DWORD system_colour(int index) { return sysc.colours[index & 0xFF]; }

SHAPE_COLOURS colours_from_sysc() {
  SHAPE_COLOURS c;
  c.black = sysc.named[SLOT_BLACK];
  c.white = sysc.named[SLOT_WHITE];
  c.shadow = system_colour(COLOR_BTNSHADOW);
  c.dark_shadow = system_colour(COLOR_3DDKSHADOW);
  c.highlight = system_colour(COLOR_BTNHIGHLIGHT);
  c.light = system_colour(COLOR_3DLIGHT);
  c.face = system_colour(COLOR_BTNFACE);
  c.frame = system_colour(COLOR_WINDOWFRAME);
  c.selection = system_colour(COLOR_HIGHLIGHT);
  c.selection_text = system_colour(COLOR_HIGHLIGHTTEXT);
  c.grey_text = system_colour(COLOR_GRAYTEXT);
  c.window_text = system_colour(COLOR_WINDOWTEXT);
  return c;
}

void try_arrows_and_lines(Solid* line) {
  const SHAPE_COLOURS& c = shape_state.colours;
  recognise_float_frame(line);
  if (width(line) == 1 && height(line) == 1) recognise_arrow(line);
  if (same_colour(line->colour, c.shadow)) recognise_shadow_line(line);
  else if (same_colour(line->colour, c.highlight)) recognise_highlight_line(line);
}

void visit_solid(Solid* solid, bool* after_fill) {
  if (same_colour(solid->colour, shape_state.colours.black)) recognise_black_frame(solid);
  if (width(solid) > 2) {
    if (height(solid) > 2) *after_fill = true;
    else if (*after_fill) solid->move_to_top();
    return;
  }
  if (*after_fill) solid->move_to_top();
  try_arrows_and_lines(solid);
}

void visit(Object* object, bool* after_fill) {
  switch (object->kind()) {
    case OBJECT_KIND_SOLID:
      visit_solid(static_cast<Solid*>(object), after_fill);
      return;
    case OBJECT_KIND_IMAGE:
      *after_fill = true;
      recognise_picture(static_cast<Bitmap*>(object));
      return;
    default:
      *after_fill = true;
      return;
  }
}

}  // namespace

namespace shape_probes {

bool walk_up(Object* from, DWORD colour, RECT* box) {
  bool took = false;
  for (Object* o = from; is_solid_of(o, colour); o = right_of(box->top - 1, box->right)) {
    if (!took) *box = o->rect();
    else box->left = std::max<long>(box->left, o->left), box->top = o->top;
    took = true;
  }
  return took;
}

bool walk_down(Object* from, DWORD colour, RECT* box) {
  bool took = false;
  for (Object* o = from; is_solid_of(o, colour); o = left_of(box->bottom, box->left)) {
    if (!took) *box = o->rect();
    else box->right = std::min<long>(box->right, o->right), box->bottom = o->bottom;
    took = true;
  }
  return took;
}

}  // namespace shape_probes

void find_3d_frames() {
  if (shape_state.objects == nullptr || shape_state.handle == nullptr) return;
  shape_state.colours = colours_from_sysc();
  shape_state.window = shape_state.handle->root;
  loc_box(&shape_state.window_rect, &shape_state.window->loc);
  bool after_fill = false;
  for (Object* object = shape_state.objects->GetFirst(); object != nullptr;) {
    Object* next = object->next;
    visit(object, &after_fill);
    object = next;
  }
  finish_symbols();
}

// A picture is reported once, from its first tile: a tile whose left or upper neighbour is a
// tile of the same model bitmap with the same origin continues it. The model keeps a piece's
// origin (where the whole bitmap starts) as its source position.
void recognise_picture(Bitmap* piece) {
  Base_bitmap* image = piece->image;
  if (image == nullptr || image->second_checksum == 0) return;
  for (Object* neighbour : {right_of(piece->top, piece->left), bottom_of(piece->left, piece->top)}) {
    if (neighbour == nullptr || neighbour->kind() != OBJECT_KIND_IMAGE) continue;
    auto* tile = static_cast<Bitmap*>(neighbour);
    if (tile->image == image && tile->source_x == piece->source_x && tile->source_y == piece->source_y)
      return;
  }
  RECT rect = piece->rect();
  SHAPEINFO* graphic = add_shape(&rect, SHAPE_GRAPHIC, 0, 0, 0, nullptr);
  if (graphic == nullptr) return;
  graphic->checksum = image->first_checksum;
  graphic->checksum2 = image->second_checksum;
  graphic->x1 = piece->source_x;
  graphic->y1 = piece->source_y;
}
