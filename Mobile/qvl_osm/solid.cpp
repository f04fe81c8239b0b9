#include "solid.h"

#include "model_pools.h"

void* Solid::operator new(size_t size) noexcept { return model_pool_new(MODEL_POOL_SOLID, size); }

void Solid::operator delete(void* block, size_t) noexcept {
  model_pool_delete(MODEL_POOL_SOLID, block);
}

Solid::Solid(const RECT* rect, ObjectList* list, uint32_t colour)
    : Object(rect, list), colour(colour) {}

bool Solid::equals_solid(const Solid* other) const { return colour == other->colour; }

bool Solid::matches(const Object* other) const { return other->equals_solid(this); }

// Nothing in the system asks the model to draw itself.
void Solid::paint(HDC, int, const POINT*, int) {}

void* Solid::self(void* argument) { return argument; }

Object* Solid::copy_to(const RECT* rect, ObjectList* list, const POINT*) {
  Solid* copy = new Solid(rect, list, colour);
  if (copy != nullptr) copy->flags |= carried_flags();
  return copy;
}

void Solid::offset(LONG dx, LONG dy) { shift(dx, dy); }

int Solid::kind() const { return OBJECT_KIND_SOLID; }

void Solid::move_to(const RECT* rect) { place(rect); }

void Solid::set_rect(const RECT* rect) { move_to(rect); }

Object* Solid::clone(const RECT* rect, ObjectList* list) { return copy_to(rect, list, nullptr); }
