// The overlay rule: inverting drawing repeated over itself cancels out where it overlaps.
#include <stdlib.h>

#include "content_operations.h"
#include "model_status.h"
#include "object_list.h"
#include "rect_intersection.h"

namespace {

// A growable array of plain values, allocated only when needed.
template <class T>
struct Gathered {
  T* items = nullptr;
  int count = 0;
  int room = 0;
  ~Gathered() { free(items); }
  bool add(const T& item) {
    if (count == room) {
      int wanted = room == 0 ? 8 : room * 2;
      auto* grown = static_cast<T*>(realloc(items, wanted * sizeof(T)));
      if (grown == nullptr) {
        note_model_out_of_memory();
        return false;
      }
      items = grown;
      room = wanted;
    }
    items[count++] = item;
    return true;
  }
};

RECT intersection(const Object* a, const Object* b) {
  RECT first = a->rect(), second = b->rect(), both{};
  intersect_rects(&both, &first, &second);
  return both;
}

bool lies_within(const Object* object, const RECT* rect) {
  return object->left >= rect->left && object->top >= rect->top && object->right <= rect->right &&
         object->bottom <= rect->bottom;
}

// Cuts `cut` out of every piece; the pieces become what is left (survivors and the clones
// that the cut links first in the list).
void cut_pieces(ObjectList* list, Gathered<Object*>& pieces, const RECT* cut) {
  Gathered<Object*> left;
  for (int i = 0; i < pieces.count; ++i) {
    Object* piece = pieces.items[i];
    if (!object_overlaps(piece, cut)) {
      left.add(piece);
      continue;
    }
    if (lies_within(piece, cut)) {
      cut_object(piece, cut);  // destroys it, leaving nothing
      continue;
    }
    Object* before = list->first;
    cut_object(piece, cut);
    for (Object* clone = list->first; clone != nullptr && clone != before; clone = clone->next)
      left.add(clone);
    left.add(piece);
  }
  free(pieces.items);
  pieces = left;
  left.items = nullptr;
}

}  // namespace

int overlay_add(ObjectList* list, Object* object) {
  if (list == nullptr || object == nullptr) return OVERLAY_NOTHING_MATCHED;
  int result = OVERLAY_NOTHING_MATCHED;
  Gathered<RECT> cuts;
  for (Object* other = list->first; other != nullptr;) {
    Object* following = other->next;
    RECT own = object->rect();
    if (other != object && object_overlaps(other, &own) && other->matches(object)) {
      RECT both = intersection(other, object);
      if ((other->flags & OBJECT_CARRIED) != 0)
        result = OVERLAY_CANCELLED_CARRIED;
      else if (result == OVERLAY_NOTHING_MATCHED)
        result = OVERLAY_CANCELLED;
      cuts.add(both);
      cut_object(other, &both);
    }
    other = following;
  }
  if (cuts.count > 1) object->move_to_top();
  Gathered<Object*> pieces;
  pieces.add(object);
  for (int i = 0; i < cuts.count; ++i) cut_pieces(list, pieces, &cuts.items[i]);
  return result;
}
