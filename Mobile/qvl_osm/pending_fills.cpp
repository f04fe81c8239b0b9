// Fills wait among the pending fills until one touches them or too many gather, and are then
// merged into the main list together: a run of small disjoint fills cuts the main list once.
#include <stdlib.h>

#include "container.h"
#include "content_operations.h"
#include "damaged_region.h"
#include "model_root.h"
#include "model_status.h"
#include "solid.h"

namespace {

constexpr int FLUSH_AFTER_FILLS = 23;
constexpr int FLUSH_CHECK_EVERY = 8;
constexpr DWORD FLUSH_ABOVE_REGION_BYTES = 832;
constexpr DWORD CUT_BY_RECTANGLES_UP_TO = 96;

// The region's data (header and rectangles), or null; the caller frees it.
RGNDATA* region_data(HRGN region) {
  DWORD size = GetRegionData(region, 0, nullptr);
  if (size == 0) return nullptr;
  auto* data = static_cast<RGNDATA*>(malloc(size));
  if (data != nullptr && GetRegionData(region, size, data) == 0) {
    free(data);
    return nullptr;
  }
  return data;
}

void cut_main_list_by_rect(Container* container, const RECT* rect) {
  for (Object* object = container->objects.first; object != nullptr;) {
    Object* following = object->next;
    if (object_overlaps(object, rect)) cut_object(object, rect);
    object = following;
  }
}

// Replaces the object by its parts outside the region: the first part reuses it.
void reduce_outside_region(Object* object, HRGN region) {
  RECT own = object->rect();
  HRGN rest = CreateRectRgnIndirect(&own);
  if (rest == nullptr) return;
  int kind = CombineRgn(rest, rest, region, RGN_DIFF);
  RGNDATA* data = kind == NULLREGION || kind == ERROR ? nullptr : region_data(rest);
  DeleteObject(rest);
  if (kind == NULLREGION) {
    remove_object(object);
    return;
  }
  if (data == nullptr) {
    note_model_out_of_memory();
    return;
  }
  const RECT* parts = reinterpret_cast<const RECT*>(data->Buffer);
  resize_object(object, &parts[0]);
  for (DWORD i = 1; i < data->rdh.nCount; ++i) clone_object(object, &parts[i]);
  free(data);
}

void cut_main_list_by_region(Container* container, HRGN region, int kind) {
  RECT box{};
  GetRgnBox(region, &box);
  if (kind == SIMPLEREGION) {
    cut_main_list_by_rect(container, &box);
    return;
  }
  DWORD size = GetRegionData(region, 0, nullptr);
  if (size != 0 && size <= CUT_BY_RECTANGLES_UP_TO) {
    if (RGNDATA* data = region_data(region)) {
      const RECT* parts = reinterpret_cast<const RECT*>(data->Buffer);
      for (DWORD i = 0; i < data->rdh.nCount; ++i) cut_main_list_by_rect(container, &parts[i]);
      free(data);
      return;
    }
  }
  for (Object* object = container->objects.first; object != nullptr;) {
    Object* following = object->next;
    RECT own = object->rect();
    if (object_overlaps(object, &box) && RectInRegion(region, &own))
      reduce_outside_region(object, region);
    object = following;
  }
}

// Moves the pending solids into the main list, oldest first so the newest ends up first.
void move_pending_into_main(Container* container) {
  Object* object = container->pending.first;
  while (object != nullptr && object->next != nullptr) object = object->next;
  while (object != nullptr) {
    Object* newer = object->prev;
    RECT rect = object->rect();
    POINT corner{rect.left, rect.top};
    if (object->copy_to(&rect, &container->objects, &corner) == nullptr)
      note_model_out_of_memory();
    remove_object(object);
    object = newer;
  }
}

// Unites the rectangle into the pending region; the region's kind, ERROR when it failed.
int unite_pending(Container* container, const RECT* rect) {
  if (container->pending_region == nullptr) {
    container->pending_region = CreateRectRgnIndirect(rect);
    return container->pending_region != nullptr ? SIMPLEREGION : ERROR;
  }
  HRGN added = CreateRectRgnIndirect(rect);
  if (added == nullptr) return ERROR;
  int kind = CombineRgn(container->pending_region, container->pending_region, added, RGN_OR);
  DeleteObject(added);
  return kind;
}

}  // namespace

Solid* fill_rect(Container* container, const RECT* rect, DWORD colour) {
  if (container == nullptr || rect == nullptr) return nullptr;
  if (container->pending_region != nullptr && RectInRegion(container->pending_region, rect))
    flush_pending_fills(container);
  auto* solid = new Solid(rect, &container->pending, colour);
  if (solid == nullptr) {
    note_model_out_of_memory();
    return nullptr;
  }
  int kind = unite_pending(container, rect);
  ++container->pending_count;
  if (kind == ERROR) {
    // Without the region the fill cannot wait: merge what is pending now.
    note_model_out_of_memory();
    if (container->pending_region != nullptr) DeleteObject(container->pending_region);
    container->pending_region = nullptr;
    flush_pending_fills(container);
  } else if (kind == COMPLEXREGION && container->pending_count > FLUSH_AFTER_FILLS &&
             container->pending_count % FLUSH_CHECK_EVERY == 0 &&
             GetRegionData(container->pending_region, 0, nullptr) > FLUSH_ABOVE_REGION_BYTES) {
    flush_pending_fills(container);
  }
  return solid;
}

void flush_pending_fills(Container* container) {
  if (container == nullptr) return;
  HRGN region = container->pending_region;
  if (region != nullptr) {
    RECT box{};
    int kind = GetRgnBox(region, &box);
    if (container == display) add_damaged_rect(&box);
    if (kind == SIMPLEREGION || kind == COMPLEXREGION)
      cut_main_list_by_region(container, region, kind);
  } else {
    // Fills whose region could not be made are cut out one by one.
    for (Object* fill = container->pending.first; fill != nullptr; fill = fill->next) {
      RECT rect = fill->rect();
      cut_main_list_by_rect(container, &rect);
    }
  }
  move_pending_into_main(container);
  if (region != nullptr) DeleteObject(region);
  container->pending_region = nullptr;
  container->pending_count = 0;
}
