// Fills wait among the pending fills until one touches them or too many gather, and are then
// merged into the main list together: a run of small disjoint fills cuts the main list once.
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include <utility>

#include "container.h"
#include "content_operations.h"
#include "damaged_region.h"
#include "model_root.h"
#include "model_status.h"
#include "solid.h"
#include "rect_intersection.h"

namespace {

constexpr int FLUSH_AFTER_FILLS = 23;
constexpr int FLUSH_CHECK_EVERY = 8;
constexpr DWORD FLUSH_ABOVE_REGION_BYTES = 832;
constexpr DWORD CUT_BY_RECTANGLES_UP_TO = 96;
// Up to this many pending fills, whether a rectangle meets them is asked of their rectangles.
constexpr int MEET_BY_RECTANGLES_UP_TO = 64;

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

// The main list has no overlaps: once the rectangle lay inside one object, nothing else can
// meet it (a row's fill inside the list's background ends the walk there).
void cut_main_list_by_rect(Container* container, const RECT* rect) {
  for (Object* object = container->objects.first; object != nullptr;) {
    Object* following = object->next;
    if (object_overlaps(object, rect) && cut_object(object, rect)) break;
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

RECT normalised(const RECT& rect) {
  RECT result = rect;
  if (result.left > result.right) std::swap(result.left, result.right);
  if (result.top > result.bottom) std::swap(result.top, result.bottom);
  return result;
}

// Notes the rectangle of the fill about to be counted; false when memory is out.
bool note_pending_rect(Container* container, const RECT* rect) {
  if (container->pending_count >= container->pending_room) {
    int room = container->pending_room > 0 ? container->pending_room * 2 : 32;
    auto* grown = static_cast<RECT*>(realloc(container->pending_rects, room * sizeof(RECT)));
    if (grown == nullptr) return false;
    container->pending_rects = grown;
    container->pending_room = room;
  }
  container->pending_rects[container->pending_count] = normalised(*rect);
  return true;
}

bool empty_rect(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

RECT bounds_of(const RECT& a, const RECT& b) {
  if (empty_rect(a)) return b;
  return RECT{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
              a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

// The rectangles, in band order, of the platform's region of `count` normalised rectangles,
// where they are plain to see: one rectangle (none when it is empty); two that share no row
// (one band each, or one when they touch with the same sides); two of the same rows (one band:
// two when apart, one when they touch or overlap). False for anything else.
bool region_rectangles(const RECT* rects, int count, RECT* out, int* out_count) {
  *out_count = 0;
  if (count == 1) {
    if (!empty_rect(rects[0])) out[(*out_count)++] = rects[0];
    return true;
  }
  if (count != 2 || empty_rect(rects[0]) || empty_rect(rects[1])) return false;
  const RECT& upper = rects[0].top <= rects[1].top ? rects[0] : rects[1];
  const RECT& lower = &upper == &rects[0] ? rects[1] : rects[0];
  if (upper.top == lower.top && upper.bottom == lower.bottom) {
    const RECT& left = upper.left <= lower.left ? upper : lower;
    const RECT& right = &left == &upper ? lower : upper;
    if (left.right < right.left) {
      out[0] = left;
      out[1] = right;
      *out_count = 2;
    } else {
      out[0] = bounds_of(left, right);
      *out_count = 1;
    }
    return true;
  }
  if (upper.bottom > lower.top) return false;
  if (upper.bottom == lower.top && upper.left == lower.left && upper.right == lower.right) {
    out[0] = bounds_of(upper, lower);
    *out_count = 1;
    return true;
  }
  out[0] = upper;
  out[1] = lower;
  *out_count = 2;
  return true;
}

// The pending region is lost (memory out): the fills are cut out one by one when flushed.
void drop_pending_region(Container* container) {
  if (container->pending_region != nullptr) DeleteObject(container->pending_region);
  container->pending_region = nullptr;
  container->pending_united = -1;
}

}  // namespace

bool pending_fills_meet(Container* container, const RECT* rect) {
  if (container == nullptr || rect == nullptr || container->pending_united < 0) return false;
  RECT wanted = normalised(*rect);
  if (wanted.left >= wanted.right || wanted.top >= wanted.bottom) return false;
  if (container->pending_count > MEET_BY_RECTANGLES_UP_TO) {
    HRGN region = pending_fills_region(container);
    return region != nullptr && RectInRegion(region, &wanted);
  }
  for (int i = 0; i < container->pending_count; ++i)
    if (rects_meet(container->pending_rects[i], wanted)) return true;
  return false;
}

HRGN pending_fills_region(Container* container) {
  if (container == nullptr || container->pending_united < 0) return nullptr;
  int from = container->pending_united;
  int count = container->pending_count;
  if (from >= count) return container->pending_region;
  // The fills added since the region was last made go in at once: the platform unites a
  // set of rectangles in about n log n, where uniting them one by one into a region of many
  // bands costs the region's size each time.
  size_t added_count = static_cast<size_t>(count - from);
  size_t bytes = offsetof(RGNDATA, Buffer) + added_count * sizeof(RECT);
  auto* data = static_cast<RGNDATA*>(malloc(bytes));
  if (data == nullptr) {
    drop_pending_region(container);
    return nullptr;
  }
  data->rdh.dwSize = sizeof(RGNDATAHEADER);
  data->rdh.iType = RDH_RECTANGLES;
  data->rdh.nCount = static_cast<DWORD>(added_count);
  data->rdh.nRgnSize = static_cast<DWORD>(added_count * sizeof(RECT));
  data->rdh.rcBound = RECT{};
  memcpy(data->Buffer, container->pending_rects + from, added_count * sizeof(RECT));
  HRGN added = ExtCreateRegion(nullptr, static_cast<DWORD>(bytes), data);
  free(data);
  if (added == nullptr) {
    drop_pending_region(container);
    return nullptr;
  }
  if (container->pending_region == nullptr) {
    container->pending_region = added;
  } else {
    int kind = CombineRgn(container->pending_region, container->pending_region, added, RGN_OR);
    DeleteObject(added);
    if (kind == ERROR) {
      drop_pending_region(container);
      return nullptr;
    }
  }
  container->pending_united = count;
  return container->pending_region;
}

Solid* fill_rect(Container* container, const RECT* rect, DWORD colour) {
  if (container == nullptr || rect == nullptr) return nullptr;
  if (pending_fills_meet(container, rect)) flush_pending_fills(container);
  auto* solid = new Solid(rect, &container->pending, colour);
  if (solid == nullptr) {
    note_model_out_of_memory();
    return nullptr;
  }
  bool noted = note_pending_rect(container, rect);
  ++container->pending_count;
  if (!noted) drop_pending_region(container);
  // A large region is checked for now and then (a region of more than 50 rectangles is
  // complex); without the region the fill cannot wait: what is pending is merged now.
  HRGN region = nullptr;
  if (noted && container->pending_count > FLUSH_AFTER_FILLS &&
      container->pending_count % FLUSH_CHECK_EVERY == 0)
    region = pending_fills_region(container);
  if (container->pending_united < 0) {
    note_model_out_of_memory();
    flush_pending_fills(container);
  } else if (region != nullptr && GetRegionData(region, 0, nullptr) > FLUSH_ABOVE_REGION_BYTES) {
    flush_pending_fills(container);
  }
  return solid;
}

void flush_pending_fills(Container* container) {
  if (container == nullptr) return;
  // Nothing pending and no region kept: there is nothing to merge (texts and quiet points ask
  // for the merge whether or not fills came before them).
  if (container->pending_count == 0 && container->pending.first == nullptr &&
      container->pending_region == nullptr && container->pending_united == 0)
    return;
  // One or two fills whose region was not made yet and whose region's rectangles are plain to
  // see: the main list is cut by those rectangles, as it would be by the region's, without a
  // region made, read and deleted.
  RECT parts[2];
  int part_count = 0;
  if (container->pending_united == 0 && container->pending_region == nullptr &&
      region_rectangles(container->pending_rects, container->pending_count, parts, &part_count)) {
    RECT box{0, 0, 0, 0};
    for (int i = 0; i < part_count; ++i) box = bounds_of(box, parts[i]);
    if (container == display) add_damaged_rect(&box);
    if (part_count == 1) cut_main_list_by_rect(container, &box);
    for (int i = 0; part_count == 2 && i < 2; ++i) cut_main_list_by_rect(container, &parts[i]);
    move_pending_into_main(container);
    container->pending_count = 0;
    return;
  }
  HRGN region = pending_fills_region(container);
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
  container->pending_united = 0;
}
