// Erase, clip, split and move on a container.
#include "content_operations.h"

#include "caret_regions.h"
#include "character_areas.h"
#include "container.h"
#include "damaged_region.h"
#include "model_root.h"
#include "rectangles.h"

namespace {

bool rect_within(const Object* object, const RECT* rect) {
  return object->left >= rect->left && object->top >= rect->top && object->right <= rect->right &&
         object->bottom <= rect->bottom;
}

// A pending fill under the rectangle would otherwise come back over what replaces it.
void flush_pending_under(Container* container, const RECT* rect) {
  if (pending_fills_meet(container, rect)) flush_pending_fills(container);
}

void cut_overlapping(ObjectList* list, const RECT* rect) {
  for (Object* object = list->first; object != nullptr;) {
    Object* following = object->next;
    if (object_overlaps(object, rect)) cut_object(object, rect);
    object = following;
  }
}

void offset_objects_within(ObjectList* list, const RECT* rect, int dx, int dy) {
  for (Object* object = list->first; object != nullptr; object = object->next)
    if (rect_within(object, rect)) object->offset(dx, dy);
}

void split_list_along(ObjectList* list, const RECT* rect) {
  for (Object* object = list->first; object != nullptr;) {
    Object* following = object->next;
    if (object_overlaps(object, rect) && !rect_within(object, rect)) clip_object(object, rect);
    object = following;
  }
}

}  // namespace

void erase_rect(Container* container, const RECT* rect, bool force_carets) {
  if (container == nullptr || rect == nullptr) return;
  if (container == display) add_damaged_rect(rect);
  flush_pending_under(container, rect);
  // The main list has no overlaps: once the rectangle lay inside one object, nothing else
  // can meet it.
  for (Object* object = container->objects.first; object != nullptr;) {
    Object* following = object->next;
    if (object_overlaps(object, rect) && cut_object(object, rect)) break;
    object = following;
  }
  cut_overlapping(&container->overlay, rect);
  erase_carets(container, rect, force_carets);
  delete_characters_in(&container->characters, rect);
}

void clear_above_fill(Container* container, const RECT* rect) {
  if (container == nullptr || rect == nullptr) return;
  cut_overlapping(&container->overlay, rect);
  erase_carets(container, rect, false);
  delete_characters_in(&container->characters, rect);
}

void clip_container(Container* container, const RECT* rect) {
  if (container == nullptr || rect == nullptr) return;
  ObjectList* lists[] = {&container->objects, &container->overlay};
  for (ObjectList* list : lists)
    for (Object* object = list->first; object != nullptr;) {
      Object* following = object->next;
      clip_object(object, rect);
      object = following;
    }
}

void split_objects_along(Container* container, const RECT* rect) {
  if (container == nullptr || rect == nullptr) return;
  flush_pending_fills(container);
  split_list_along(&container->objects, rect);
  split_list_along(&container->overlay, rect);
}

void move_content(Container* container, const RECT* from, POINT to, int transfer_class) {
  if (container == nullptr || from == nullptr) return;
  if (transfer_class != TRANSFER_COPY && transfer_class != TRANSFER_COPY_WITH_CARETS) return;
  int dx = to.x - from->left, dy = to.y - from->top;
  if (dx == 0 && dy == 0) return;
  flush_pending_fills(container);
  offset_objects_within(&container->objects, from, dx, dy);
  offset_objects_within(&container->overlay, from, dx, dy);
  move_characters_in(&container->characters, from, dx, dy);
  move_carets(container, from, to);
}
