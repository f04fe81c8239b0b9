// The join: neighbouring objects that match merge, first side by side (split where their rows
// differ), then stacked where their columns agree. Which object is reused and which is cloned
// decides the rectangles the detectors see, so the steps keep a fixed order.
#include "object_list.h"

namespace {

// O's left neighbours: objects whose right edge lies on O's left edge.
bool join_left(ObjectList* list, Object* o) {
  if (o->left < 1 || !list->has_indexes() || o->left > list->width) return false;
  for (Object* n = list->right_buckets[o->left]; n != nullptr; n = n->right_link) {
    if (n == o) continue;
    if (n->top <= o->top) {
      if (n->bottom >= o->bottom && n->matches(o)) {
        RECT band{n->left, o->top, n->right, o->bottom};
        LONG new_left = n->left;
        cut_band(n, &band);
        RECT grown{new_left, o->top, o->right, o->bottom};
        resize_object(o, &grown);
        return true;
      }
      if (o->top < n->bottom && n->matches(o)) {
        RECT band{n->left, o->top, o->right, n->bottom};
        cut_band(o, &band);
        cut_band(n, &band);
        clone_object(o, &band);
        return true;
      }
      continue;
    }
    if (n->top >= o->bottom) continue;
    if (!n->matches(o)) continue;
    if (n->bottom < o->bottom) {
      n->mark_changed();  // joined in its own turn
      continue;
    }
    RECT band{n->left, n->top, o->right, o->bottom};
    cut_band(o, &band);
    cut_band(n, &band);
    clone_object(o, &band);
    return true;
  }
  return false;
}

// O's right neighbours: objects whose left edge lies on O's right edge.
bool join_right(ObjectList* list, Object* o) {
  if (o->right >= list->width || !list->has_indexes() || o->right < 0) return false;
  for (Object* n = list->left_buckets[o->right]; n != nullptr; n = n->left_link) {
    if (n == o) continue;
    if (n->top <= o->top) {
      if (n->bottom >= o->bottom && n->matches(o)) {
        RECT band{n->left, o->top, n->right, o->bottom};
        LONG new_right = n->right;
        cut_band(n, &band);
        RECT grown{o->left, o->top, new_right, o->bottom};
        resize_object(o, &grown);
        return true;
      }
      if (o->top < n->bottom && n->matches(o)) {
        RECT band{o->left, o->top, n->right, n->bottom};
        cut_band(o, &band);
        cut_band(n, &band);
        clone_object(o, &band);
        return true;
      }
      continue;
    }
    if (n->top >= o->bottom) continue;
    if (!n->matches(o)) continue;
    if (o->bottom < n->bottom) {
      RECT band{o->left, n->top, n->right, o->bottom};
      cut_band(o, &band);
      cut_band(n, &band);
      clone_object(o, &band);
      return true;
    }
    n->mark_changed();  // joined in its own turn
  }
  return false;
}

// The neighbour above with the same columns, absorbed.
bool join_up(ObjectList* list, Object* o) {
  if (o->top <= 0 || !list->has_indexes() || o->top > list->height) return false;
  for (Object* n = list->bottom_buckets[o->top]; n != nullptr; n = n->bottom_link) {
    if (n == o || n->left != o->left || n->right != o->right || !n->matches(o)) continue;
    RECT grown{o->left, n->top, o->right, o->bottom};
    remove_object(n);
    resize_object(o, &grown);
    return true;
  }
  return false;
}

// The neighbour below with the same columns, absorbed.
bool join_down(ObjectList* list, Object* o) {
  if (o->bottom >= list->height || !list->has_indexes() || o->bottom < 0) return false;
  for (Object* n = list->top_buckets[o->bottom]; n != nullptr; n = n->top_link) {
    if (n == o || n->left != o->left || n->right != o->right || !n->matches(o)) continue;
    RECT grown{o->left, o->top, o->right, n->bottom};
    remove_object(n);
    resize_object(o, &grown);
    return true;
  }
  return false;
}

// Joins O with its neighbours until a round over the four sides changes nothing.
bool join_object(ObjectList* list, Object* o) {
  bool joined = false;
  for (;;) {
    bool changed = join_left(list, o);
    changed |= join_right(list, o);
    changed |= join_up(list, o);
    changed |= join_down(list, o);
    if (!changed) break;
    joined = true;
  }
  o->flags &= ~OBJECT_CHANGED;
  return joined;
}

}  // namespace

// One pass over the list, oldest objects last; objects destroyed on the way are stepped over.
bool ObjectList::join_pass() {
  bool joined = false;
  for (Object* o = first; o != nullptr; o = pass_next_) {
    pass_next_ = o->next;
    if (o->is_changed()) joined |= join_object(this, o);
  }
  pass_next_ = nullptr;
  return joined;
}

void ObjectList::Join() {
  while (join_pass()) {
  }
  change_bits = 0;
}
