#include "caret_regions.h"

#include "container.h"
#include "model_pools.h"
#include "model_root.h"
#include "model_status.h"
#include "rectangles.h"

namespace {

constexpr DWORD MINIMUM_CARET_LIMIT = 300;
constexpr DWORD OVERLAY_TOGGLE_BITS = 0x6;

bool overlaps(const crsr_rgn* region, const RECT* rect) {
  return region->rect.top < rect->bottom && region->rect.left < rect->right &&
         rect->top < region->rect.bottom && rect->left < region->rect.right;
}

void link_first(crsr_rgn* region, Container* container) {
  region->prev = nullptr;
  region->next = container->carets;
  if (region->next != nullptr) region->next->prev = region;
  container->carets = region;
  ++container->caret_changes;
}

crsr_rgn* make_region(const RECT* rect, BYTE raster_operation, DWORD colour_word, DWORD flags,
                      DWORD first_seen) {
  auto* region = new crsr_rgn;
  if (region == nullptr) {
    note_model_out_of_memory();
    return nullptr;
  }
  *region = crsr_rgn{*rect, raster_operation, colour_word, flags, GetTickCount(), first_seen,
                     nullptr, nullptr, nullptr};
  return region;
}

void offset_region(crsr_rgn* region, int dx, int dy) {
  OffsetRect(&region->rect, dx, dy);
  ++region->container->caret_changes;
}

}  // namespace

void* crsr_rgn::operator new(size_t size) noexcept {
  static_assert(sizeof(crsr_rgn) <= 48, "a caret region fits its pool's blocks");
  return model_pool_new(MODEL_POOL_CRSR_RGN, size);
}

void crsr_rgn::operator delete(void* block, size_t) noexcept {
  model_pool_delete(MODEL_POOL_CRSR_RGN, block);
}

crsr_rgn* new_crsr_rgn(const RECT* rect, BYTE raster_operation, DWORD colour_word, int shown,
                       Container* container, DWORD first_seen) {
  if (rect == nullptr) return nullptr;
  DWORD flags = shown & CARET_SHOWN;
  if (container != nullptr && shown == container->last_inversion) flags ^= CARET_SAME_PARITY;
  crsr_rgn* region = make_region(rect, raster_operation, colour_word, flags, first_seen);
  if (region == nullptr || container == nullptr) return region;
  region->container = container;
  link_first(region, container);
  container->last_inversion = shown;
  return region;
}

crsr_rgn* new_crsr_rgn(const RECT* rect, DWORD first_seen) {
  if (rect == nullptr) return nullptr;
  return make_region(rect, 0, 0, CARET_SHOWN, first_seen);
}

void delete_crsr_rgn(crsr_rgn* region) {
  if (region == nullptr) return;
  if (Container* container = region->container) {
    if (region->prev != nullptr)
      region->prev->next = region->next;
    else if (container->carets == region)
      container->carets = region->next;
    if (region->next != nullptr) region->next->prev = region->prev;
    ++container->caret_changes;
  }
  delete region;
}

void caret_from_inversion(Container* container, int overlay_result, const RECT* rect,
                          BYTE raster_operation, DWORD colour_word, DWORD overlay_flags) {
  if (container == nullptr || rect == nullptr) return;
  int shown = overlay_result == 0 ? 1 : 0;
  if (rect->left <= 0 && rect->top <= 0 && rect->right >= container->width &&
      rect->bottom >= container->height)
    return;
  DWORD first_seen = detect_time;
  for (crsr_rgn* region = container->carets; region != nullptr; region = region->next) {
    if (region->raster_operation != raster_operation || region->colour_word != colour_word ||
        !EqualRect(&region->rect, rect))
      continue;
    first_seen = region->first_seen;
    if ((overlay_flags & OVERLAY_TOGGLE_BITS) == 0)
      container->overlay.change_bits &= ~OVERLAY_TOGGLE_BITS;
    delete_crsr_rgn(region);
    break;
  }
  for (crsr_rgn* region = container->carets; region != nullptr;) {
    crsr_rgn* following = region->next;
    if ((region->flags & CARET_SHOWN) != static_cast<DWORD>(shown) &&
        region->raster_operation == raster_operation && region->colour_word == colour_word &&
        overlaps(region, rect))
      delete_crsr_rgn(region);
    region = following;
  }
  if (overlay_result == 2) return;
  if (shown == 1) wait_for_visible_beam = 0;
  new_crsr_rgn(rect, raster_operation, colour_word, shown, container, first_seen);
}

void erase_carets(Container* container, const RECT* rect, bool force) {
  if (container == nullptr || rect == nullptr) return;
  bool on_display = container == display;
  for (crsr_rgn* region = container->carets; region != nullptr;) {
    crsr_rgn* following = region->next;
    if (overlaps(region, rect)) {
      if (!on_display || force || (region->flags & CARET_SHOWN) != 0)
        delete_crsr_rgn(region);
      else
        region->flags |= CARET_ERASED;
    }
    region = following;
  }
}

void move_carets(Container* container, const RECT* rect, POINT to) {
  if (container == nullptr || rect == nullptr) return;
  int dx = to.x - rect->left, dy = to.y - rect->top;
  for (crsr_rgn* region = container->carets; region != nullptr; region = region->next)
    if (overlaps(region, rect)) offset_region(region, dx, dy);
}

void copy_carets(Container* target, Container* source, const RECT* rect, POINT to) {
  if (target == nullptr || source == nullptr || rect == nullptr) return;
  int dx = to.x - rect->left, dy = to.y - rect->top;
  if (target == source) {
    for (crsr_rgn* region = source->carets; region != nullptr; region = region->next) {
      POINT centre{rect_centre_x(&region->rect), rect_centre_y(&region->rect)};
      if (overlaps(region, rect) && PtInRect(rect, centre)) offset_region(region, dx, dy);
    }
    return;
  }
  // The source's regions are gathered from the oldest, so the copies keep their order.
  crsr_rgn* oldest = source->carets;
  while (oldest != nullptr && oldest->next != nullptr) oldest = oldest->next;
  for (crsr_rgn* region = oldest; region != nullptr; region = region->prev) {
    if (!overlaps(region, rect)) continue;
    RECT placed = region->rect;
    OffsetRect(&placed, dx, dy);
    erase_carets(target, &placed, true);
    new_crsr_rgn(&placed, static_cast<BYTE>(region->raster_operation), region->colour_word,
                 region->flags & CARET_SHOWN, target, detect_time);
  }
}

void copy_all_carets(Container* target, const Container* source) {
  if (target == nullptr || source == nullptr) return;
  const crsr_rgn* oldest = source->carets;
  while (oldest != nullptr && oldest->next != nullptr) oldest = oldest->next;
  for (const crsr_rgn* region = oldest; region != nullptr; region = region->prev) {
    crsr_rgn* copy = make_region(&region->rect, static_cast<BYTE>(region->raster_operation),
                                 region->colour_word, region->flags, region->first_seen);
    if (copy == nullptr) continue;
    copy->time = region->time;
    copy->container = target;
    link_first(copy, target);
  }
}

void delete_all_carets(Container* container) {
  if (container == nullptr) return;
  while (container->carets != nullptr) delete_crsr_rgn(container->carets);
}

DWORD caret_expiry_limit() {
  DWORD limit = GetCaretBlinkTime() * 3 / 2;
  return limit < MINIMUM_CARET_LIMIT ? MINIMUM_CARET_LIMIT : limit;
}

int Container::init_crsr_detect(int* removed) {
  DWORD limit = caret_expiry_limit();
  DWORD now = GetTickCount();
  DWORD longest = 0;
  for (crsr_rgn* region = carets; region != nullptr;) {
    crsr_rgn* following = region->next;
    DWORD age = now - region->time;
    if (age > limit) {
      if (removed != nullptr) *removed = 1;
      delete_crsr_rgn(region);
    } else if (limit - age > longest) {
      longest = limit - age;
    }
    region = following;
  }
  return static_cast<int>(longest);
}

void Container::remove_crsrs(const RECT* rect, int overlapping) {
  if (rect == nullptr) return;
  for (crsr_rgn* region = carets; region != nullptr;) {
    crsr_rgn* following = region->next;
    if ((overlaps(region, rect) ? 1 : 0) == (overlapping ? 1 : 0)) delete_crsr_rgn(region);
    region = following;
  }
}
