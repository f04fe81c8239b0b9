#include "container.h"

#include <limits.h>
#include <stdlib.h>

#include "caret_regions.h"
#include "character_areas.h"
#include "marker.h"
#include "model_pools.h"
#include "model_root.h"
#include "model_status.h"

namespace {

constexpr DWORD MONO_BACKGROUND_WHITE = 0xFFFFFF;

// Copies every object of `from` into `to` at its own place, oldest first so that the copy's
// list keeps the order.
void copy_all_objects(ObjectList* to, const ObjectList* from) {
  Object* object = from->first;
  while (object != nullptr && object->next != nullptr) object = object->next;
  for (; object != nullptr; object = object->prev) {
    RECT rect = object->rect();
    POINT corner{rect.left, rect.top};
    // Markers give null once containers have been copied; only other failures lack memory.
    if (object->copy_to(&rect, to, &corner) == nullptr && object->kind() != OBJECT_KIND_MARKER)
      note_model_out_of_memory();
  }
}

}  // namespace

void* Container::operator new(size_t size) noexcept {
  return model_pool_new(MODEL_POOL_CONTAINER, size);
}

void Container::operator delete(void* block, size_t) noexcept {
  model_pool_delete(MODEL_POOL_CONTAINER, block);
}

Container::Container(OsmList** list, DWORD surface_id, int surface_kind, int surface_width,
                     int surface_height, int bits)
    : OsmList(list),
      surface(surface_id),
      kind(surface_kind),
      bits_per_pixel(bits),
      mono_foreground(0),
      mono_background(MONO_BACKGROUND_WHITE),
      colour_word(CONTAINER_COLOUR_PLAIN),
      width(surface_width),
      height(surface_height),
      change_bits(0),
      palette(nullptr),
      palette_count(0),
      raster_caps(0),
      objects(surface_width, surface_height, this),
      overlay(surface_width, surface_height, this),
      pending(surface_width, surface_height, this),
      pending_region(nullptr),
      pending_count(0),
      pending_rects(nullptr),
      pending_room(0),
      pending_united(0),
      offset_x(0),
      offset_y(0),
      characters(this, surface_width, surface_height),
      carets(nullptr),
      caret_changes(0),
      last_inversion(0) {}

Container::~Container() {
  delete_all_carets(this);
  free(palette);
  if (pending_region != nullptr) DeleteObject(pending_region);
  free(pending_rects);
  if (display == this) display = nullptr;
}

void Container::Display() {}

Container* find_container(DWORD surface) {
  if (model == nullptr) return nullptr;
  for (OsmList* node = model->containers; node != nullptr; node = node->next)
    if (static_cast<Container*>(node)->surface == surface) return static_cast<Container*>(node);
  return nullptr;
}

Container* new_Container(Container* source, OsmList** list) {
  if (source == nullptr || list == nullptr) return nullptr;
  model_container_copied = true;
  auto* copy = new Container(list, source->surface, source->kind, source->width, source->height,
                             source->bits_per_pixel);
  if (copy == nullptr) {
    note_model_out_of_memory();
    return nullptr;
  }
  copy->change_bits = source->change_bits;
  copy->raster_caps = source->raster_caps;
  copy_all_carets(copy, source);
  copy->caret_changes = source->caret_changes;
  copy->last_inversion = source->last_inversion;
  copy_all_objects(&copy->objects, &source->objects);
  copy_all_objects(&copy->overlay, &source->overlay);
  RECT whole{INT_MIN, 0, INT_MAX, source->height + 1};
  copy_characters_in(&source->characters, &whole, &copy->characters, 0, 0);
  copy->objects.BuildIndexes();
  copy->overlay.BuildIndexes();
  return copy;
}

void destroy_containers() {
  if (model == nullptr) return;
  while (model->containers != nullptr) delete static_cast<Container*>(model->containers);
}
