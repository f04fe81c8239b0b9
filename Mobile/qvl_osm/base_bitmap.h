// The image behind pieces of images: one record per drawn image, shared by every Bitmap object
// that shows a part of it and freed when the last of them goes.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

class Base_bitmap {
 public:
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block, size_t size) noexcept;

  // A new record with use count 0; the first Bitmap that refers to it raises the count.
  Base_bitmap(int32_t kind, int32_t width, int32_t height, int32_t bits_per_pixel,
              uint32_t first_checksum, uint32_t second_checksum);

  void acquire() { ++use_count; }
  // Lowers the use count and frees the record when it reaches 0.
  static void release(Base_bitmap* image);

  int32_t kind;  // 7 for the image of a whole surface
  int32_t use_count;
  int32_t width;
  int32_t height;
  int32_t bits_per_pixel;
  uint32_t first_checksum;
  uint32_t second_checksum;
};

static_assert(sizeof(Base_bitmap) == 28);
