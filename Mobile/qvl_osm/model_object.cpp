#include "model_object.h"

#include "object_list.h"

Object::Object(const RECT* rect, ObjectList* list)
    : left_link(nullptr),
      right_link(nullptr),
      top_link(nullptr),
      bottom_link(nullptr),
      next(nullptr),
      prev(nullptr),
      list(nullptr),
      flags(0),
      left(rect->left),
      top(rect->top),
      right(rect->right),
      bottom(rect->bottom) {
  if (list != nullptr) add_object(list, this, rect);
}

Object::~Object() {
  if (list == nullptr) return;
  list->unlink_edges(this);
  list->unlink(this);
}

bool Object::equals_marker(const Marker*) const { return false; }
bool Object::equals_other(const Object*) const { return false; }
bool Object::equals_bitmap(const Bitmap*) const { return false; }
bool Object::equals_solid(const Solid*) const { return false; }

void Object::move_to_top() {
  if (list == nullptr || prev == nullptr) return;
  list->unlink(this);
  list->link_first(this);
}

void Object::set_edges(const RECT* rect) {
  if (list != nullptr) {
    list->set_edges(this, rect);
    return;
  }
  left = rect->left;
  top = rect->top;
  right = rect->right;
  bottom = rect->bottom;
}

void Object::place(const RECT* rect) {
  set_edges(rect);
  flags |= OBJECT_CHANGED;
  if (list != nullptr) list->mark_changed();
}

void Object::shift(LONG dx, LONG dy) {
  RECT moved{left + dx, top + dy, right + dx, bottom + dy};
  set_edges(&moved);
}
