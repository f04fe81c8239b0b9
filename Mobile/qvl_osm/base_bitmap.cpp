#include "base_bitmap.h"

#include "model_pools.h"

void* Base_bitmap::operator new(size_t size) noexcept {
  return model_pool_new(MODEL_POOL_BASE_BITMAP, size);
}

void Base_bitmap::operator delete(void* block, size_t) noexcept {
  model_pool_delete(MODEL_POOL_BASE_BITMAP, block);
}

Base_bitmap::Base_bitmap(int32_t kind, int32_t width, int32_t height, int32_t bits_per_pixel,
                         uint32_t first_checksum, uint32_t second_checksum)
    : kind(kind),
      use_count(0),
      width(width),
      height(height),
      bits_per_pixel(bits_per_pixel),
      first_checksum(first_checksum),
      second_checksum(second_checksum) {}

void Base_bitmap::release(Base_bitmap* image) {
  if (image != nullptr && --image->use_count <= 0) delete image;
}
