// Adding, removing, resizing, cloning, cutting and clipping objects in their lists.
#include <algorithm>

#include "model_status.h"
#include "object_list.h"

namespace {

// The parts of the object outside `cut`, in the order below, above, right, left (the right and
// left parts span the rows the first two leave). The two must overlap.
int pieces_outside(const Object* object, const RECT* cut, RECT pieces[4]) {
  LONG middle_top = std::max<LONG>(object->top, cut->top);
  LONG middle_bottom = std::min<LONG>(object->bottom, cut->bottom);
  int count = 0;
  if (object->bottom > cut->bottom)
    pieces[count++] = {object->left, cut->bottom, object->right, object->bottom};
  if (object->top < cut->top)
    pieces[count++] = {object->left, object->top, object->right, cut->top};
  if (object->right > cut->right)
    pieces[count++] = {cut->right, middle_top, object->right, middle_bottom};
  if (object->left < cut->left)
    pieces[count++] = {object->left, middle_top, cut->left, middle_bottom};
  return count;
}

// Keeps the parts of the object outside `cut`: the first in the object itself, the others as
// clones; without parts the object is destroyed.
void keep_pieces_outside(Object* object, const RECT* cut) {
  RECT pieces[4];
  int count = pieces_outside(object, cut, pieces);
  if (count == 0) {
    remove_object(object);
    return;
  }
  resize_object(object, &pieces[0]);
  for (int i = 1; i < count; ++i) clone_object(object, &pieces[i]);
}

bool rect_inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace

void add_object(ObjectList* list, Object* object, const RECT* rect) {
  object->left = rect->left;
  object->top = rect->top;
  object->right = rect->right;
  object->bottom = rect->bottom;
  object->flags |= OBJECT_CHANGED;
  list->link_first(object);
  list->mark_changed();
  list->link_edges(object);
}

void remove_object(Object* object) { delete object; }

void resize_object(Object* object, const RECT* rect) { object->set_rect(rect); }

Object* clone_object(Object* object, const RECT* rect) {
  Object* clone = object->clone(rect, object->list);
  if (clone == nullptr) {
    note_model_out_of_memory();
    return nullptr;
  }
  object->mark_changed();
  return clone;
}

void cut_band(Object* object, const RECT* band) {
  if (object_overlaps(object, band)) keep_pieces_outside(object, band);
}

bool cut_object(Object* object, const RECT* rect) {
  RECT own = object->rect();
  bool inside = EqualRect(&own, rect) || rect_inside(*rect, own);
  if (object_overlaps(object, rect)) keep_pieces_outside(object, rect);
  return inside;
}

void clip_object(Object* object, const RECT* rect) {
  RECT own = object->rect();
  if (rect_inside(own, *rect) || !object_overlaps(object, rect)) return;
  RECT pieces[4];
  int count = pieces_outside(object, rect, pieces);
  for (int i = 0; i < count; ++i) clone_object(object, &pieces[i]);
  RECT kept{std::max<LONG>(own.left, rect->left), std::max<LONG>(own.top, rect->top),
            std::min<LONG>(own.right, rect->right), std::min<LONG>(own.bottom, rect->bottom)};
  object->set_rect(&kept);
}
