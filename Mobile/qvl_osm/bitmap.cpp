#include "bitmap.h"

#include "model_pools.h"

void* Bitmap::operator new(size_t size) noexcept {
  return model_pool_new(MODEL_POOL_BITMAP, size);
}

void Bitmap::operator delete(void* block, size_t) noexcept {
  model_pool_delete(MODEL_POOL_BITMAP, block);
}

Bitmap::Bitmap(const RECT* rect, ObjectList* list, Base_bitmap* image, int32_t source_x,
               int32_t source_y, uint32_t colour, uint32_t rop)
    : Object(rect, list),
      image(image),
      source_x(source_x),
      source_y(source_y),
      colour(colour),
      rop(rop) {
  if (image != nullptr) image->acquire();
}

Bitmap::~Bitmap() { Base_bitmap::release(image); }

namespace {

// Kind, size and second checksum; the first checksum is not compared.
bool same_image(const Base_bitmap* a, const Base_bitmap* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return a->kind == b->kind && a->width == b->width && a->height == b->height &&
         a->second_checksum == b->second_checksum;
}

}  // namespace

// A coloured operation matches by its raster operation; a piece of an image only a piece of
// the same image drawn at the same place in the same list.
bool Bitmap::equals_bitmap(const Bitmap* other) const {
  if (colour != other->colour || rop != other->rop) return false;
  if (colour != BITMAP_IMAGE_COLOUR) return true;
  return list == other->list && source_x == other->source_x && source_y == other->source_y &&
         same_image(image, other->image);
}

bool Bitmap::matches(const Object* other) const { return other->equals_bitmap(this); }

// Nothing in the system asks the model to draw itself.
void Bitmap::paint(HDC, int, const POINT*, int) {}

void* Bitmap::self(void* argument) { return argument; }

Object* Bitmap::copy_to(const RECT* rect, ObjectList* list, const POINT* source) {
  int32_t dx = source != nullptr ? rect->left - source->x : 0;
  int32_t dy = source != nullptr ? rect->top - source->y : 0;
  Bitmap* copy = new Bitmap(rect, list, image, source_x + dx, source_y + dy, colour, rop);
  if (copy != nullptr) copy->flags |= carried_flags();
  return copy;
}

void Bitmap::offset(LONG dx, LONG dy) {
  shift(dx, dy);
  source_x += dx;
  source_y += dy;
}

int Bitmap::kind() const {
  return colour == BITMAP_IMAGE_COLOUR ? OBJECT_KIND_IMAGE : OBJECT_KIND_BLIT;
}

void Bitmap::move_to(const RECT* rect) {
  source_x += rect->left - left;
  source_y += rect->top - top;
  place(rect);
}

void Bitmap::set_rect(const RECT* rect) { place(rect); }

Object* Bitmap::clone(const RECT* rect, ObjectList* list) {
  Bitmap* copy = new Bitmap(rect, list, image, source_x, source_y, colour, rop);
  if (copy != nullptr) copy->flags |= carried_flags();
  return copy;
}
