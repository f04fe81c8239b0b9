#include "marker.h"

#include "model_pools.h"
#include "model_status.h"
#include "object_list.h"

bool model_container_copied = false;

void* Marker::operator new(size_t size) noexcept {
  return model_pool_new(MODEL_POOL_MARKER, size);
}

void Marker::operator delete(void* block, size_t) noexcept {
  model_pool_delete(MODEL_POOL_MARKER, block);
}

Marker::Marker(const RECT* rect, ObjectList* list, int32_t type, uint32_t value,
               const RECT* made_at)
    : Object(rect, list), type(type), value(value), made_at(*made_at) {
  if (list != nullptr) list->marker_count++;
}

Marker::~Marker() {
  if (list != nullptr) list->marker_count--;
}

bool Marker::matches(const Object* other) const { return other->equals_marker(this); }

void Marker::paint(HDC, int, const POINT*, int) {}

void* Marker::self(void* argument) { return argument; }

Object* Marker::copy_to(const RECT* rect, ObjectList* list, const POINT*) {
  if (model_container_copied) return nullptr;
  Marker* copy = new Marker(rect, list, type, value, &made_at);
  if (copy != nullptr) copy->flags |= carried_flags();
  return copy;
}

void Marker::offset(LONG dx, LONG dy) { shift(dx, dy); }

int Marker::kind() const { return OBJECT_KIND_MARKER; }

void Marker::move_to(const RECT* rect) { place(rect); }

void Marker::set_rect(const RECT* rect) { move_to(rect); }

Object* Marker::clone(const RECT* rect, ObjectList* list) { return copy_to(rect, list, nullptr); }

Marker* new_Marker(const RECT* rect, int32_t type, uint32_t value, ObjectList* list) {
  if (list == nullptr || rect == nullptr) return nullptr;
  Marker* marker = new Marker(rect, list, type, value, rect);
  if (marker == nullptr) note_model_out_of_memory();
  return marker;
}
